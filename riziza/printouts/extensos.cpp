/*
 * Writes an amount of money out in Portuguese words and fits the text into lines of fixed width.
 * Extenso splits the amount's decimal text into three-digit groups, has Centena word each one and
 * adds the scale, currency and cents. JustificaLinhas cuts a text into slices, widens their gaps
 * and fills what is left, and ExtensoEmLinhas chains the two. The blanks inside the word tables
 * take part in the result, so changing them changes the layout and where lines break.
 */
#include "riziza/printouts/extensos.h"

#include <array>
#include <stdexcept>

#include "platform/core/format.h"

namespace riziza::extensos {

namespace {

// The tables keep their own blanks: the double blanks they make are part of the printed layout.
const std::array<const char*, 10> kUnidades = {"",        "UM ",    "DOIS ",  " TRES ", " QUATRO ",
                                               " CINCO ", " SEIS ", " SETE ", " OITO ", " NOVE "};
const std::array<const char*, 10> kDez = {"DEZ ",    "ONZE ",      " DOZE ",     "TREZE ",   "QUATORZE ",
                                          "QUINZE ", "DEZESSEIS ", "DEZESSETE ", "DEZOITO ", "DEZENOVE "};
// The first two entries are never read: Centena uses this table from 2 up and takes 10 to 19 from
// kDez.
const std::array<const char*, 10> kDezenas = {"",           "",          "VINTE ",   "TRINTA ",  "QUARENTA ",
                                              "CINQUENTA ", "SESSENTA ", "SETENTA ", "OITENTA ", "NOVENTA "};
const std::array<const char*, 10> kCentenas = {"",
                                               "CENTO ",
                                               "DUZENTOS ",
                                               "TREZENTOS ",
                                               "QUATROCENTOS ",
                                               "QUINHENTOS ",
                                               "SEISCENTOS ",
                                               "SETECENTOS ",
                                               "OITOCENTOS ",
                                               "NOVECENTOS "};
// Indexed by the numeric value of Moeda, as is the plural table; both must keep the same order.
const std::array<const char*, 4> kMoedaSingular = {"", "CRUZEIRO ", "DOLAR ", "REAL "};
const std::array<const char*, 4> kMoedaPlural = {"", "CRUZEIROS ", "DOLARES ", "REAIS "};

// Groups from the highest: trillions, billions, millions, thousands, units; the cents apart.
struct Escala {
  const char* singular;
  const char* plural;
};
// In the order of the groups g[0] to g[2] in Extenso.
const std::array<Escala, 3> kEscalas = {{{"TRILHAO ", "TRILHOES "}, {"BILHAO ", "BILHOES "}, {"MILHAO ", "MILHOES "}}};

// The words of one three-digit group, without its scale word.
QString Centena(int grupo) {
  // Takes 0 to 999, and 0 gives an empty text. 234 becomes "DUZENTOS E TRINTA E  QUATRO ", the
  // double blank coming from the table.
  QString t;
  const int h = grupo / 100, tu = grupo % 100, d = tu / 10, u = tu % 10;
  // Only an exact 100 is "CEM "; 101 starts with "CENTO ".
  if (h != 0) t += QLatin1String(grupo == 100 ? "CEM " : kCentenas[h]);
  if (tu >= 10 && tu <= 19) {
    if (h != 0) t += QLatin1String("E ");
    t += QLatin1String(kDez[tu - 10]);
  }
  if (d >= 2) {
    if (h != 0) t += QLatin1String("E ");
    t += QLatin1String(kDezenas[d]);
  }
  if (u != 0 && !(tu >= 10 && tu <= 19)) {
    if (h != 0 || d != 0) t += QLatin1String("E ");
    t += QLatin1String(kUnidades[u]);
  }
  return t;
}

QString TiraEspacosDireita(QString s) {
  while (s.endsWith(u' ')) s.chop(1);
  return s;
}

}  // namespace

QString Extenso(const QString& prefixo, double valor, const QString& sufixo, Moeda moeda) {
  // The amount's decimal text, read digit by digit: no binary fraction decides a cent.
  const QString numero = vd::formatFloat(u"0.00", valor, {u'.', u','});
  // Eighteen characters are fifteen whole digits, the point and two decimals, the most that five
  // groups can hold.
  if (valor < 0 || numero.startsWith(u'-') || numero.size() > 18)
    throw std::out_of_range("valor fora da faixa do extenso");
  // Padding on the left puts the groups at fixed places: 1234.56 becomes "00000000000123456", read
  // as 000, 000, 000, 001, 234 and cents 56.
  const QString digitos = QString(numero).remove(u'.').rightJustified(17, u'0');
  // 15 whole digits in five groups, then the cents.
  std::array<int, 5> g{};
  for (int i = 0; i < 5; ++i) g[i] = digitos.mid(i * 3, 3).toInt();
  const int centavos = digitos.right(2).toInt();
  const int m = int(moeda);
  const bool acimaDoMil = g[0] || g[1] || g[2];
  const bool inteiro = acimaDoMil || g[3] || g[4];

  QString t;
  for (int i = 0; i < 3; ++i)
    if (g[i]) t += Centena(g[i]) + QLatin1String(g[i] == 1 ? kEscalas[i].singular : kEscalas[i].plural);
  t = prefixo + u' ' + t;
  if (g[3]) t += Centena(g[3]) + QLatin1String("MIL ");
  // The joining "E " appears only without cents: 1234.00 starts "UM MIL E DUZENTOS", but 1234.56
  // starts "UM MIL DUZENTOS".
  if (g[3] && g[4] && centavos == 0) t += QLatin1String("E ");
  if (g[4]) {
    // Singular only when the whole part is exactly 1; 1001 also ends in a group of 1 but takes the
    // plural.
    const bool um = !acimaDoMil && !g[3] && g[4] == 1;
    t += Centena(g[4]) + QLatin1String(um ? kMoedaSingular[m] : kMoedaPlural[m]);
  }
  // With an empty last group the currency has not been written yet, as in 2000, "DOIS MIL REAIS".
  if (!g[4] && inteiro) t += QLatin1String(kMoedaPlural[m]);
  // Below one unit only the cents are worded, with no currency: 0.01 gives "UM CENTAVO".
  if (centavos) {
    if (inteiro) t += QLatin1String(" E ");
    t += Centena(centavos) + QLatin1String(centavos == 1 ? "CENTAVO" : "CENTAVOS");
  }
  return t + u' ' + sufixo;
}

QStringList JustificaLinhas(const QString& texto, int linhas, int largura, const QString& preenchimento) {
  QString junto;
  for (int k = 0; k < linhas; ++k) {
    QString fatia = TiraEspacosDireita(texto.mid(k * largura, largura));
    const int falta = largura - int(fatia.size());
    // Widens only slices that lack 1 to 20 characters. A final point or a larger shortfall marks
    // the end of the text, and without a blank there is no gap to widen, so the loop could not
    // finish.
    if (falta > 0 && falta <= 20 && !fatia.endsWith(u'.') && fatia.contains(u' ')) {
      // The gaps widen from the right, as often as needed to reach the width.
      while (fatia.size() < largura) {
        // Gaps still to be widened are marked with a bar, so one pass widens each mark at most
        // once. "A B C" to width 8 becomes "A  B  C" in the first pass and "A  B   C" in the
        // second.
        QString s = fatia;
        s.replace(u' ', u'|');
        for (int i = int(largura - s.size()); i > 0; --i) {
          const auto p = s.lastIndexOf(u'|');
          if (p < 0) break;
          s.replace(p, 1, QStringLiteral("  "));
        }
        s.replace(u'|', u' ');
        fatia = TiraEspacosDireita(s);
      }
    }
    junto += fatia;
  }
  // The filler starts right after the last word and is repeated more than enough, then cut to the
  // exact total, so a non-empty filler makes every line full width.
  junto = TiraEspacosDireita(junto) + preenchimento.repeated(qsizetype(linhas) * largura);
  junto.truncate(qsizetype(linhas) * largura);
  QStringList saida;
  for (int k = 0; k < linhas; ++k) saida << junto.mid(k * largura, largura);
  return saida;
}

QStringList ExtensoEmLinhas(const QString& prefixo, double valor, const QString& sufixo, int linhas, int largura,
                            const QString& preenchimento, int moeda) {
  // A currency number outside 1 to 3 falls back to Real, which also keeps the index within the
  // currency tables.
  const Moeda m = moeda >= 1 && moeda <= 3 ? Moeda(moeda) : Moeda::Real;
  return JustificaLinhas(Extenso(prefixo, valor, sufixo, m), linhas, largura, preenchimento);
}

}  // namespace riziza::extensos
