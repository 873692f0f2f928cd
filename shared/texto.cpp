/*
 * Turns plain values into other forms: text to numbers, documents and phones to their punctuated
 * shape, amounts to Portuguese words, and passwords to and from their stored form. Most functions
 * depend on their arguments alone; the exception is the password byte, read once from the settings
 * file and kept behind a mutex for both password routines. Check digits for CPF and CNPJ share one
 * routine that differs only in its weights. Unusable input is answered differently from function
 * to function: an exception, an empty result, the text unchanged or a message box.
 */
#include "shared/texto.h"

#include <QWidget>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/core/cp1252.h"
#include "platform/core/format.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editmask.h"

namespace funcoes {

ErroConversao::ErroConversao(const QString& text)
    : std::runtime_error(QStringLiteral("'%1' não é um valor válido").arg(text).toStdString()) {}

// Cuts toward zero: -2.7 gives -2, where rounding down would give -3.
double SemFracao(double valor) {
  return std::trunc(valor);
}
double ParteInteira(double valor) {
  return std::trunc(valor);
}
double TruncaDecimais(double valor, int decimais) {
  return vd::truncateDecimalText(valor, decimais);
}

double TextoParaValor(const QString& texto) {
  QString t = texto;
  // Dots go as thousands separators, so the decimal sign must be a comma: "1.234,56" is read from
  // "1234,56", but "1234.56" would become 123456. The exception below quotes this stripped text,
  // not the original.
  for (QChar c : {u'.', u'R', u'r', u'$', u' '}) t.remove(c);
  const auto v = vd::strToFloat(t);
  if (!v) throw ErroConversao(t);
  return *v;
}

bool EhInteiro(const QVariant& valor) {
  return vd::strToInt(valor.toString()).has_value();
}

QVariant IfThenVariant(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso) {
  bool verdadeiro = false;
  // Text is handled apart because QVariant's own conversion takes nearly any non-empty string as
  // true. Here only "True" in any case or a non-zero integer counts, so "abc" selects seFalso.
  if (condicao.typeId() == QMetaType::Bool)
    verdadeiro = condicao.toBool();
  else if (condicao.typeId() == QMetaType::QString)
    verdadeiro = condicao.toString().compare(u"True", Qt::CaseInsensitive) == 0 ||
                 (vd::strToInt(condicao.toString()).value_or(0) != 0);
  else
    verdadeiro = condicao.toBool();
  return verdadeiro ? seVerdadeiro : seFalso;
}

// The width becomes a mask of zeros: "7" with 3 uses "000" and gives "007". Blank or non-numeric
// text comes back unchanged.
QString CompletaZeros(const QString& texto, int largura) {
  if (texto.trimmed().isEmpty() || largura <= 0) return texto;
  const auto v = vd::strToFloat(texto);
  if (!v) return texto;
  return vd::formatFloat(QString(largura, u'0'), *v);
}

// Never cuts: text already at the width or beyond returns as it is. "D" adds blanks on the right,
// "E" blanks on the left and "0" zeros on the left, so "7" with "0" and 3 gives "007"; another
// lado leaves the text short.
QString Preenche(const QString& texto, const QString& lado, int largura) {
  if (texto.size() >= largura) return texto;
  const int falta = largura - int(texto.size());
  if (lado == u"D") return texto + QString(falta, u' ');
  if (lado == u"E") return QString(falta, u' ') + texto;
  if (lado == u"0") return QString(falta, u'0') + texto;
  return texto;
}

// Takes off one comma only: "a,," becomes "a,".
QString RemoveVirgulaFinal(const QString& texto) {
  return texto.endsWith(u',') ? texto.left(texto.size() - 1) : texto;
}

// Accented letters are dropped, not converted: "São" becomes "So". Call RemoveAcentos first to
// keep them.
QString SomenteLetras(const QString& texto) {
  QString out;
  for (QChar c : texto)
    if (c == u' ' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) out += c;
  return out;
}

QString RemoveAcentos(const QString& texto, bool removeSimbolos) {
  // com and sem pair by position: a letter added to one needs its plain form at the same index in
  // the other, or every later letter shifts and sem may be read past its end.
  static const QString com = QStringLiteral("áàãâäÁÀÃÂÄéèêëÉÈÊËíìîïÍÌÎÏóòöõôÓÒÖÕÔúùüûÚÙÜÛÜçÇñÑ");
  static const QString sem = QStringLiteral("aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUUcCnN");
  static const QString simbolos = QStringLiteral("<>!@#$%¨&*()_+={}[]?;:,|*\"~^´`¨æÆø£Øƒªº¿®½¼ßµþýÝ./-\\§°'");
  QString out = texto;
  for (int i = 0; i < com.size(); ++i) out.replace(com[i], sem[i]);
  if (removeSimbolos)
    for (QChar s : simbolos) out.remove(s);
  return out;
}

QString TiraAcento(const QString& texto) {
  // letras and imagens pair by index as well. Unaccented letters keep their case, so "ação;"
  // becomes "açAo " with a blank for the semicolon.
  static const QString letras = QStringLiteral("ÇÃÂÁÀÄãâáàäÊÉÈêéèÎÌÍÏîìíïÕÔÓÒÖõôóòöÛÚÙÜûúùüÑñ");
  static const QString imagens = QStringLiteral("CAAAAAAAAAAEEEEEEIIIIIIIIOOOOOOOOOOUUUUUUUUNN");
  static const QString sinais = QStringLiteral("!\"#$%&()*+,-.:;<=>?[]_`{|}§¨ª¬´º");
  QString out = texto;
  for (QChar& c : out) {
    if (const auto i = letras.indexOf(c); i >= 0)
      c = imagens[i];
    else if (sinais.contains(c))
      c = u' ';
  }
  return out;
}

// Without the character the whole text comes back, whereas TextoAteUltimo returns an empty one.
QString TextoAntesDe(const QString& texto, QChar caractere) {
  const int i = texto.indexOf(caractere);
  return i < 0 ? texto : texto.left(i);
}

// The character itself is kept: "a/b/c" with a slash gives "a/b/".
QString TextoAteUltimo(const QString& texto, QChar caractere) {
  const int i = texto.lastIndexOf(caractere);
  return i < 0 ? QString() : texto.left(i + 1);
}

int ContaPontos(const QString& texto) {
  return int(texto.count(u'.'));
}

QString ByteParaHex(uint8_t valor) {
  static const char* d = "0123456789ABCDEF";
  return QString(QChar(d[valor >> 4])) + QChar(d[valor & 15]);
}

std::optional<int> TextoHexParaInteiro(const QString& texto) {
  if (texto.isEmpty()) return std::nullopt;
  QString hex;
  // The cp1252 form has one byte per character, hence two digits each: "AB" becomes $4142, which
  // is 16706.
  for (char b : vd::cp1252::encode(texto)) hex += ByteParaHex(static_cast<uint8_t>(b));
  return vd::strToInt(QStringLiteral("$") + hex);
}

namespace {
void caixaAtencao(const QString& texto) {
  vd::messageBox(texto, QStringLiteral("Atenção!"), vd::BoxIcon::Error);
}
QString semSinais(QString t, const QString& sinais) {
  for (QChar c : sinais) t.remove(c);
  return t;
}
// mid stops at the end of the text, so a short value yields short or empty pieces and the
// formatters still place their separators.
QString corta(const QString& t, int de, int ate) {
  return t.mid(de - 1, ate - de + 1);
}  // 1-based, inclusive
}  // namespace

namespace {

// Each check digit: the weighted sum of the digits before it, 0 when its remainder by 11 is 0 or 1, else
// 11 less the remainder.
QString digitosVerificadores(const QString& numero, const std::vector<int>& pesos1, const std::vector<int>& pesos2) {
  // The first weights fix the length of the base. The second list must be one longer, because it
  // also covers the first check digit.
  const int n = int(pesos1.size());
  std::vector<int> d;
  for (int i = 0; i < n; ++i) {
    // The range is tested by hand since QChar's isDigit also accepts digits of other scripts.
    if (i >= numero.size() || numero[i] < u'0' || numero[i] > u'9') return {};
    d.push_back(numero[i].digitValue());
  }
  // For 111444777 the first sum is 162, remainder 8, digit 3; the second, with that 3 included, is
  // 204, remainder 6, digit 5. The result is "35".
  auto digito = [&](const std::vector<int>& pesos) {
    int soma = 0;
    for (size_t i = 0; i < pesos.size(); ++i) soma += d[i] * pesos[i];
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
  };
  // Must be appended before the second call, whose last weight reads it.
  d.push_back(digito(pesos1));
  d.push_back(digito(pesos2));
  return QString::number(d[size_t(n)]) + QString::number(d[size_t(n) + 1]);
}

}  // namespace

QString DigitosCPF(const QString& numero) {
  return digitosVerificadores(numero, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

QString DigitosCNPJ(const QString& numero) {
  return digitosVerificadores(numero, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool ValidaCPF(const QString& cpf) {
  // An empty field or a blank mask passes, so a caller that requires a CPF must test for that
  // itself.
  if (cpf.trimmed().isEmpty() || cpf == QStringLiteral("   .   .   -  ")) return true;
  const QString digitos = DigitosCPF(cpf);
  if (digitos.isEmpty()) {
    caixaAtencao(QStringLiteral("Valor informado não é válido!"));
    return false;
  }
  // The whole text is compared, so the number must come without punctuation and with nothing after
  // its eleven digits. A dotted CPF is already refused above, at its first dot.
  if (cpf.left(9) + digitos != cpf) {
    caixaAtencao(QStringLiteral("C.P.F. Inválido !"));
    return false;
  }
  return true;
}

QString FormataCpfCnpj(const QString& documento, const QString& tipo) {
  const QString t = semSinais(documento, QStringLiteral("-./"));
  auto cpf = [&] { return corta(t, 1, 3) + u'.' + corta(t, 4, 6) + u'.' + corta(t, 7, 9) + u'-' + corta(t, 10, 11); };
  auto cnpj = [&] {
    return corta(t, 1, 2) + u'.' + corta(t, 3, 5) + u'.' + corta(t, 6, 8) + u'/' + corta(t, 9, 12) + u'-' +
           corta(t, 13, 14);
  };
  // A given tipo forces the shape whatever the length. Only an empty tipo chooses by size, 11 or
  // 14, and anything else gives an empty text.
  if (tipo == u"F") return cpf();
  if (tipo == u"J") return cnpj();
  if (tipo.isEmpty()) {
    if (t.size() == 11) return cpf();
    if (t.size() == 14) return cnpj();
  }
  return {};
}

QChar DigitoEAN13(const QString& codigo) {
  const QString doze = codigo.left(12).trimmed();
  int soma = 0;
  for (int i = 0; i < doze.size(); ++i) {
    if (!doze[i].isDigit() || doze[i].unicode() > 127) throw ErroConversao(doze.mid(i, 1));
    // Weights alternate 1 and 3 from the left. For 789100031550 the sum is 73, so the digit is 7.
    soma += doze[i].digitValue() * (i % 2 == 0 ? 1 : 3);
  }
  // The outer remainder turns 10 into 0 when the sum is a multiple of 10.
  return QChar(u'0' + (10 - soma % 10) % 10);
}

bool ValidaEAN13(const QString& codigo) {
  // The rebuilt code must equal the input exactly, so surrounding blanks or a missing check digit
  // fail. An empty code fails too, since its digit is "0".
  return codigo.left(12).trimmed() + DigitoEAN13(codigo) == codigo;
}

QString FormataCEP(const QString& cep) {
  const QString t = semSinais(cep, QStringLiteral("-"));
  return corta(t, 1, 5) + u'-' + corta(t, 6, 8);
}

// The size alone picks the layout, and blanks count because only "-()" are removed. Eleven
// characters are split 3-4-4: "01122223333" becomes "(011)2222-3333".
QString FormataTelefone(const QString& telefone) {
  const QString t = semSinais(telefone, QStringLiteral("-()"));
  switch (t.size()) {
    case 11:
      return u'(' + corta(t, 1, 3) + u')' + corta(t, 4, 7) + u'-' + corta(t, 8, 11);
    case 10:
      return u'(' + corta(t, 1, 2) + u')' + corta(t, 3, 6) + u'-' + corta(t, 7, 10);
    case 12:
      return u'(' + corta(t, 1, 3) + u')' + corta(t, 4, 8) + u'-' + corta(t, 9, 12);
    default:
      return t;
  }
}

QString MascaraTelefone(const QString& telefone) {
  if (telefone.trimmed().isEmpty()) return {};
  const QString& t = telefone;
  // Here a leading zero, not the size alone, decides for a three-digit area code: "11922223333"
  // gives "(11)92222-3333".
  if (telefone.trimmed().at(0) != u'0') {
    if (t.size() == 10) return u'(' + corta(t, 1, 2) + u')' + corta(t, 3, 6) + u'-' + corta(t, 7, 10);
    return u'(' + corta(t, 1, 2) + u')' + corta(t, 3, 7) + u'-' + corta(t, 8, 11);
  }
  if (t.size() == 12) return u'(' + corta(t, 1, 3) + u')' + corta(t, 4, 8) + u'-' + corta(t, 9, 12);
  return u'(' + corta(t, 1, 3) + u')' + corta(t, 4, 7) + u'-' + corta(t, 8, 11);
}

QString MascaraTelefoneDoTexto(const QString& texto, const QString& tipo) {
  // Kind "E" is tested first, so it overrides both the leading zero and the length.
  if (tipo == u"E" || texto.trimmed().isEmpty()) return QStringLiteral("(99)999999999;0;_");
  if (texto.trimmed().at(0) == u'0') return QStringLiteral("(999)9999-9999;0;_");
  if (texto.size() == 10) return QStringLiteral("(99)9999-9999;0;_");
  return QStringLiteral("(99)99999-9999;0;_");
}

void AjustaMascarasTelefone(QWidget* formulario, const QString& tipo) {
  if (!formulario) return;
  // Only edits whose "tag" property is 100 are touched; a missing property reads as 0. The mask
  // depends on the text present now, so fill the fields before calling.
  for (vd::MaskEdit* e : formulario->findChildren<vd::MaskEdit*>())
    if (e->property("tag").toInt() == 100) e->setEditMask(MascaraTelefoneDoTexto(e->maskedText().trimmed(), tipo));
}

void AjustaMascaraTelefone(const QString& texto, vd::MaskEdit* edit, const QString& tipo) {
  if (!edit) return;
  edit->setEditMask(MascaraTelefoneDoTexto(texto, tipo));
  edit->selectAll();
}

namespace {
// The index is the number itself up to 19. kDezenas is indexed by the tens digit, with entries 0
// and 1 empty because this table already covers them.
const char* const kUnidades[] = {"",         "um",     "dois",      "três",      "quatro",  "cinco",   "seis",
                                 "sete",     "oito",   "nove",      "dez",       "onze",    "doze",    "treze",
                                 "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const kDezenas[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                                "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kCentenas[] = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                 "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
// Indexed by group of three digits, counted from the right. Five entries are enough because
// ValorPorExtenso refuses 1e15 and above.
const char* const kSingular[] = {"", "mil", "milhão", "bilhão", "trilhão"};
const char* const kPlural[] = {"", "mil", "milhões", "bilhões", "trilhões"};

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

QString ateNoventaENove(int r) {
  if (r <= 0) return {};
  if (r < 20) return u8(kUnidades[r]);
  QString s = u8(kDezenas[r / 10]);
  if (r % 10) s += QStringLiteral(" e ") + u8(kUnidades[r % 10]);
  return s;
}
}  // namespace

QString ValorPorExtenso(double valor) {
  if (valor == 0) return QStringLiteral("zero");
  // Infinity and NaN must leave here, before the conversion to an integer.
  if (!std::isfinite(valor)) return QStringLiteral("Erro: valor superior a 999 trilhões.");
  const bool negativo = valor < 0;
  const double v = std::fabs(valor);
  double inteiro = std::trunc(v);
  if (inteiro >= 1e15) return QStringLiteral("Erro: valor superior a 999 trilhões.");
  int64_t centavos = vd::roundHalfEven((v - inteiro) * 100);
  if (centavos >= 100) {  // 0,995 and above: a whole real more
    inteiro += 1;
    centavos = 0;
    // Tested again because the carried real can reach the limit.
    if (inteiro >= 1e15) return QStringLiteral("Erro: valor superior a 999 trilhões.");
  }
  const QString digitos = QString::number(static_cast<int64_t>(inteiro));
  QString texto;
  bool terminaEmUm = false;
  bool algoAteMil = false;
  int i = 0;
  // Groups are read from the right: 1234567 gives 567, 234 and 1, with i as 0, 1 and 2. Each
  // group's words go in front of the earlier ones, and empty groups add nothing.
  for (int fim = int(digitos.size()); fim > 0; fim -= 3, ++i) {
    const int ini = std::max(0, fim - 3);
    const QString grupo = digitos.mid(ini, fim - ini);
    const int n = grupo.toInt();
    if (n != 0) {
      QString palavras;
      // Exactly 100 is "cem"; 101 to 199 start with "cento" from the table.
      if (n == 100) {
        palavras = QStringLiteral("cem");
      } else {
        const int h = n / 100, r = n % 100;
        if (h > 0) palavras = u8(kCentenas[h]);
        if (r > 0) {
          if (!palavras.isEmpty()) palavras += QStringLiteral(" e ");
          palavras += ateNoventaENove(r);
        }
      }
      if (n == 1) {
        if (i == 0)
          terminaEmUm = true;
        else
          palavras += u' ' + u8(kSingular[i]);
      } else if (i > 0) {
        palavras += u' ' + u8(kPlural[i]);
      }
      texto = texto.isEmpty() ? palavras : palavras + QStringLiteral(", ") + texto;
    }
    // Records whether the units or thousands had any words. 2000000 has none there and ends in "de
    // reais"; 2500000 has, and ends in "reais".
    if (i <= 1 && !texto.isEmpty()) algoAteMil = true;
  }
  if (!texto.isEmpty()) {
    if (terminaEmUm)
      texto += QStringLiteral(" real");
    else if (algoAteMil)
      texto += QStringLiteral(" reais");
    else
      texto += QStringLiteral(" de reais");
  }
  if (centavos != 0) {
    // Below one real there is no text yet, so 0.50 is just "cinquenta centavos".
    if (!texto.isEmpty()) texto += QStringLiteral(" e ");
    if (centavos == 1)
      texto += QStringLiteral("um centavo");
    else
      texto += ateNoventaENove(int(centavos)) + QStringLiteral(" centavos");
  }
  return negativo ? QStringLiteral("menos ") + texto : texto;
}

namespace {
std::mutex gChaveMutex;
// Empty means the byte has not been read yet; gChaveMutex must be held to touch it.
std::optional<uint8_t> gChave;
}  // namespace

uint8_t ChaveEmbaralhamento() {
  // Held through the file read as well, so concurrent first calls read the file once and agree on
  // the byte.
  std::lock_guard lock(gChaveMutex);
  if (!gChave) {
    uint8_t chave = kChaveEmbaralhamentoPadrao;
    const QString texto = vd::IniFile(vd::programFile(QStringLiteral("ConfigBanco.ini")))
                              .readString(QStringLiteral("SEGURANCA"), QStringLiteral("ChaveSenha"));
    // Text that is no number, or a value such as 0 or 300, keeps the default. Exclusive-or with 0
    // would change nothing, and 300 does not fit in a byte.
    if (const auto n = vd::strToInt(texto.trimmed()); n && *n >= 1 && *n <= 255) chave = uint8_t(*n);
    gChave = chave;
  }
  return *gChave;
}

void DefineChaveEmbaralhamento(std::optional<uint8_t> chave) {
  std::lock_guard lock(gChaveMutex);
  gChave = chave;
}

QString EmbaralhaTexto(const QString& texto) {
  // The whole text is transformed: no fixed buffer to overflow, and a character that turns into the
  // zero byte is kept, so the stored form always turns back into the full password.
  QByteArray bytes = vd::cp1252::encode(texto);
  const char k = static_cast<char>(ChaveEmbaralhamento());
  // Applying the same byte twice restores the original: with 0x1F, 0x41 becomes 0x5E and then 0x41
  // again.
  for (char& b : bytes) b = static_cast<char>(b ^ k);
  return vd::cp1252::decode(bytes);
}

char* EmbaralhaPChar(char* buffer) {
  if (!buffer) return buffer;
  const char k = static_cast<char>(ChaveEmbaralhamento());
  // Each byte is tested before it is changed, so the walk ends at the original terminator and
  // leaves it in place. The buffer must be writable; a null pointer is returned as it came.
  for (char* p = buffer; *p; ++p) *p = static_cast<char>(*p ^ k);
  return buffer;
}

}  // namespace funcoes
