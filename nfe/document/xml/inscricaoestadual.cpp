// State registration (IE) check digits: each state publishes its own length, prefix and weights.
// One rule per state; the shared shapes (weights over the leading digits, remainder of 11 or 10)
// are small helpers so that each rule reads as its state's own description.
#include "nfe/document/xml/inscricaoestadual.h"

#include <functional>
#include <initializer_list>
#include <map>

namespace vd::nfe {

namespace {

int dig(const QString& d, int i) {
  return d[i].unicode() - u'0';
}

// Sum of digits [de, de + pesos.size()) times the weights.
int somaPesos(const QString& d, std::initializer_list<int> pesos, int de = 0) {
  int soma = 0;
  int i = de;
  for (int p : pesos) soma += dig(d, i++) * p;
  return soma;
}

// Weights descending from `maior` to 2 over the first (maior - 1) digits.
int somaDecrescente(const QString& d, int maior, int de = 0) {
  int soma = 0;
  for (int i = 0; i < maior - 1; ++i) soma += dig(d, de + i) * (maior - i);
  return soma;
}

// The two usual endings of a remainder of 11: 11 - r with 10 and 11 as 0, or 0 when r < 2.
int onzeMenosResto(int soma) {
  const int dv = 11 - soma % 11;
  return dv >= 10 ? 0 : dv;
}
int zeroSeRestoMenorQueDois(int soma) {
  const int r = soma % 11;
  return r < 2 ? 0 : 11 - r;
}

using Regra = std::function<bool(const QString&)>;

bool tamanho(const QString& d, int n, const char* prefixo = nullptr) {
  return d.size() == n && (!prefixo || d.startsWith(QLatin1String(prefixo)));
}

// AC and DF: 13 digits, two check digits with cycling weights 2..9.
bool treze(const QString& d, const char* prefixo) {
  if (!tamanho(d, 13, prefixo)) return false;
  return onzeMenosResto(somaPesos(d, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(d, 11) &&
         onzeMenosResto(somaPesos(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(d, 12);
}

// Nine digits, weights 9..2 over the first eight, the ninth checks them.
bool nove(const QString& d, int (*fim)(int), const char* prefixo = nullptr) {
  return tamanho(d, 9, prefixo) && fim(somaDecrescente(d, 9)) == dig(d, 8);
}

bool ap(const QString& d) {
  if (!tamanho(d, 9, "03")) return false;
  const int n = d.left(8).toInt();
  int p = 0, dd = 0;
  if (n <= 3017000) {
    p = 5;
    dd = 0;
  } else if (n <= 3019022) {
    p = 9;
    dd = 1;
  }
  int dv = 11 - (p + somaDecrescente(d, 9)) % 11;
  if (dv == 10) dv = 0;
  if (dv == 11) dv = dd;
  return dv == dig(d, 8);
}

bool am(const QString& d) {
  if (!tamanho(d, 9)) return false;
  const int soma = somaDecrescente(d, 9);
  const int dv = soma < 11 ? 11 - soma : zeroSeRestoMenorQueDois(soma);
  return dv == dig(d, 8);
}

// BA: the last digit is checked first, then the one before it over the body and that digit.
// The body's first digit (second for nine digits) chooses modulus 10 or 11.
bool ba(const QString& d) {
  if (d.size() != 8 && d.size() != 9) return false;
  const int corpo = d.size() - 2;
  const int teste = dig(d, d.size() == 8 ? 0 : 1);
  const bool mod10 = teste <= 5 || teste == 8;
  const auto fim = [mod10](int soma) {
    if (mod10) return (10 - soma % 10) % 10;
    return zeroSeRestoMenorQueDois(soma);
  };
  int soma2 = 0;
  for (int i = 0; i < corpo; ++i) soma2 += dig(d, i) * (corpo + 1 - i);
  if (fim(soma2) != dig(d, corpo + 1)) return false;
  int soma1 = 0;
  for (int i = 0; i < corpo; ++i) soma1 += dig(d, i) * (corpo + 2 - i);
  soma1 += dig(d, corpo + 1) * 2;
  return fim(soma1) == dig(d, corpo);
}

bool go(const QString& d) {
  if (!tamanho(d, 9)) return false;
  const int pre = d.left(2).toInt();
  if (pre != 10 && pre != 11 && pre != 15 && !(pre >= 20 && pre <= 29)) return false;
  const int n = d.left(8).toInt();
  if (n == 11094402) return dig(d, 8) == 0 || dig(d, 8) == 1;
  const int r = somaDecrescente(d, 9) % 11;
  int dv = 11 - r;
  if (r == 0) dv = 0;
  if (r == 1) dv = n >= 10103105 && n <= 10119997 ? 1 : 0;
  return dv == dig(d, 8);
}

bool mt(QString d) {
  if (d.size() > 11) return false;
  d = d.rightJustified(11, u'0');
  return zeroSeRestoMenorQueDois(somaPesos(d, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(d, 10);
}

bool ms(const QString& d) {
  if (!tamanho(d, 9) || !(d.startsWith(QLatin1String("28")) || d.startsWith(QLatin1String("50")))) return false;
  const int r = somaDecrescente(d, 9) % 11;
  int dv = r == 0 ? 0 : 11 - r;
  if (dv > 9) dv = 0;
  return dv == dig(d, 8);
}

// MG: the first digit is a modulus 10 over the body with a zero after the municipality's three
// digits (each product's digits added), the second a modulus 11 over the twelve digits before it.
bool mg(const QString& d) {
  if (!tamanho(d, 13)) return false;
  const QString corpo = d.left(3) + u'0' + d.mid(3, 8);
  int soma = 0;
  for (int i = 0; i < 12; ++i) {
    const int prod = dig(corpo, i) * (i % 2 == 0 ? 1 : 2);
    soma += prod / 10 + prod % 10;
  }
  const int dv1 = (10 - soma % 10) % 10;
  if (dv1 != dig(d, 11)) return false;
  return zeroSeRestoMenorQueDois(somaPesos(d, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(d, 12);
}

bool pr(const QString& d) {
  if (!tamanho(d, 10)) return false;
  return zeroSeRestoMenorQueDois(somaPesos(d, {3, 2, 7, 6, 5, 4, 3, 2})) == dig(d, 8) &&
         zeroSeRestoMenorQueDois(somaPesos(d, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == dig(d, 9);
}

// PE: the nine-digit registration of today, or the fourteen-digit one still found on old records.
bool pe(const QString& d) {
  if (d.size() == 9)
    return zeroSeRestoMenorQueDois(somaDecrescente(d, 8)) == dig(d, 7) &&
           zeroSeRestoMenorQueDois(somaDecrescente(d, 9)) == dig(d, 8);
  if (d.size() != 14) return false;
  int dv = 11 - somaPesos(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  if (dv > 9) dv -= 10;
  return dv == dig(d, 13);
}

bool rj(const QString& d) {
  return tamanho(d, 8) && zeroSeRestoMenorQueDois(somaPesos(d, {2, 7, 6, 5, 4, 3, 2})) == dig(d, 7);
}

bool rn(const QString& d) {
  if (!d.startsWith(QLatin1String("20")) || (d.size() != 9 && d.size() != 10)) return false;
  const int n = d.size();
  const int dv = somaDecrescente(d, n) * 10 % 11;
  return (dv == 10 ? 0 : dv) == dig(d, n - 1);
}

bool rs(const QString& d) {
  return tamanho(d, 10) && onzeMenosResto(somaPesos(d, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(d, 9);
}

// RO: fourteen digits since 2000; the nine-digit form checks only the five digits after the municipality.
bool ro(const QString& d) {
  int dv = 0;
  if (d.size() == 14)
    dv = 11 - somaPesos(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  else if (d.size() == 9)
    dv = 11 - somaPesos(d, {6, 5, 4, 3, 2}, 3) % 11;
  else
    return false;
  if (dv >= 10) dv -= 10;
  return dv == dig(d, d.size() - 1);
}

bool rr(const QString& d) {
  return tamanho(d, 9, "24") && somaPesos(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == dig(d, 8);
}

// SP: twelve digits with check digits at the ninth and twelfth places; a rural producer's is "P"
// and twelve digits, only the ninth checked.
bool sp(const QString& original) {
  const auto ultimo = [](int soma) { return soma % 11 % 10; };
  if (original.startsWith(u'P') || original.startsWith(u'p')) {
    const QString d = original.mid(1);
    return d.size() == 12 && ultimo(somaPesos(d, {1, 3, 4, 5, 6, 7, 8, 10})) == dig(d, 8);
  }
  const QString& d = original;
  return tamanho(d, 12) && ultimo(somaPesos(d, {1, 3, 4, 5, 6, 7, 8, 10})) == dig(d, 8) &&
         ultimo(somaPesos(d, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(d, 11);
}

// TO: eleven digits whose third and fourth (the company kind: 01, 02, 03 or 99) take no part
// in the check, or the nine-digit form of today.
bool to(const QString& d) {
  QString corpo;
  if (d.size() == 11) {
    const QString tipo = d.mid(2, 2);
    if (tipo != QLatin1String("01") && tipo != QLatin1String("02") && tipo != QLatin1String("03") &&
        tipo != QLatin1String("99"))
      return false;
    corpo = d.left(2) + d.mid(4);
  } else if (d.size() == 9) {
    corpo = d;
  } else {
    return false;
  }
  return zeroSeRestoMenorQueDois(somaDecrescente(corpo, 9)) == dig(corpo, 8);
}

const std::map<QString, Regra>& regras() {
  static const std::map<QString, Regra> r{
      {"AC", [](const QString& d) { return treze(d, "01"); }},
      {"AL",
       [](const QString& d) {
         if (!tamanho(d, 9, "24")) return false;
         const int dv = somaDecrescente(d, 9) * 10 % 11;
         return (dv == 10 ? 0 : dv) == dig(d, 8);
       }},
      {"AP", ap},
      {"AM", am},
      {"BA", ba},
      {"CE", [](const QString& d) { return nove(d, onzeMenosResto); }},
      {"DF", [](const QString& d) { return treze(d, "07"); }},
      {"ES", [](const QString& d) { return nove(d, zeroSeRestoMenorQueDois); }},
      {"GO", go},
      {"MA", [](const QString& d) { return nove(d, zeroSeRestoMenorQueDois, "12"); }},
      {"MT", [](const QString& d) { return mt(d); }},
      {"MS", ms},
      {"MG", mg},
      {"PA", [](const QString& d) { return nove(d, zeroSeRestoMenorQueDois, "15"); }},
      {"PB", [](const QString& d) { return nove(d, onzeMenosResto); }},
      {"PR", pr},
      {"PE", pe},
      {"PI", [](const QString& d) { return nove(d, onzeMenosResto, "19"); }},
      {"RJ", rj},
      {"RN", rn},
      {"RS", rs},
      {"RO", ro},
      {"RR", rr},
      {"SC", [](const QString& d) { return nove(d, zeroSeRestoMenorQueDois); }},
      {"SP", sp},
      {"SE", [](const QString& d) { return nove(d, onzeMenosResto); }},
      {"TO", to},
  };
  return r;
}

}  // namespace

bool ValidarInscricaoEstadual(const QString& ie, const QString& uf) {
  const QString t = ie.trimmed();
  if (t.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0) return true;
  const auto regra = regras().find(uf);
  if (regra == regras().end()) return false;
  // Only the usual separators may stand between the digits; a letter is accepted only where the
  // state's rule has one (SP's rural producer).
  QString d;
  for (QChar c : t) {
    if (c.isDigit() && c.unicode() < 128)
      d += c;
    else if (c == u'P' || c == u'p')
      d += c;
    else if (c != u'.' && c != u'/' && c != u'-' && c != u' ')
      return false;
  }
  const qsizetype letras = d.count(u'P') + d.count(u'p');
  if (letras > 1 || (letras == 1 && (uf != QLatin1String("SP") || !d.front().isLetter()))) return false;
  if (d.isEmpty() || d.size() > 14) return false;
  return regra->second(d);
}

}  // namespace vd::nfe
