/*
 * Supplies the plain functions under the XML layer: state and city codes, the 44-digit access key,
 * check-digit validations, text escaping, number and date formatting, and gzip inside Base64.
 * SomenteDigitos and Modulo11 sit under many of the check-digit functions, and ValidarChaveAcesso
 * builds on the state, month and CNPJ checks. Validators answer with a result, while conversions
 * of malformed text throw EConvertError or return an empty optional. The state shared between
 * calls is the configured time zone, kept behind a mutex, and the process clock, which decides the
 * current year and offset.
 */
#include "nfe/document/xml/auxiliar.h"

#include <zlib.h>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string>

#include "nfe/document/xml/conversao.h"
#include "nfe/document/xml/inscricaoestadual.h"
#include "platform/core/clock.h"

namespace vd::nfe {

namespace {
// Read in step with kCodigosUF: the same index gives the letters and the number, so index 24 is SP
// and 35. A new entry must go in at the same place in both, and the 27 in SiglaUFParaCodigo must
// follow.
const char* const kUFs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                            "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
const int kCodigosUF[] = {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15,
                          25, 41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17};

// Counts ASCII digits alone and refuses empty text, so callers can go on to digito() without
// another check.
bool todosDigitos(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// Does no check of its own: a character other than 0 to 9 gives a meaningless number, so callers
// filter first.
int digito(QChar c) {
  return c.unicode() - u'0';
}
}  // namespace

// ---- states ----
bool ValidarCodigoUF(int codigo) {
  // 90 and 91 are outside the table but accepted; CodigoUFParaSigla maps both to DF.
  if (codigo == 90 || codigo == 91) return true;
  for (int c : kCodigosUF)
    if (c == codigo) return true;
  return false;
}

QString CodigoUFParaSigla(int codigo) {
  if (!ValidarCodigoUF(codigo)) return {};
  if (codigo == 90 || codigo == 91) return QStringLiteral("DF");
  return CUFtoUF(codigo);
}

// Needs the capital letters exactly. 0 means unknown, and EX gives 0 too although ValidarUF
// accepts it.
int SiglaUFParaCodigo(const QString& uf) {
  for (int i = 0; i < 27; ++i)
    if (uf == QLatin1String(kUFs[i])) return kCodigosUF[i];
  return 0;
}

bool ValidarUF(const QString& uf) {
  if (uf == QLatin1String("EX")) return true;
  for (const char* s : kUFs)
    if (uf == QLatin1String(s)) return true;
  return false;
}

// ---- access key ----
QString SomenteDigitos(const QString& s) {
  QString r;
  r.reserve(s.size());
  for (QChar c : s)
    if (c >= u'0' && c <= u'9') r += c;
  return r;
}

// Pads with zeros or cuts from the left to exactly n characters: in three places 7 is 007 and 1234
// is 234. A minus counts as a character, so fixed-width fields need numbers that are not negative.
QString IntToStrZero(qint64 numero, int n) {
  QString s = QString::number(numero);
  if (s.size() < n) return QString(n - s.size(), u'0') + s;
  return s.right(n);
}

// Weights run from the right, from pesoMin up to pesoMax, and then start over. 123 with weights 2,
// 3 and 4 sums 6 + 6 + 4 = 16; the remainder is 5, so the digit is 6. Remainders 0 and 1 would
// give 11 and 10, which do not fit in one digit, so they give 0.
int Modulo11(const QString& digitos, int pesoMin, int pesoMax) {
  int soma = 0;
  int peso = pesoMin;
  for (int i = digitos.size() - 1; i >= 0; --i) {
    soma += digito(digitos[i]) * peso;
    peso = peso >= pesoMax ? pesoMin : peso + 1;
  }
  int r = soma % 11;
  return r < 2 ? 0 : 11 - r;
}

// Takes the 43 digits that come before the check digit, after dropping other characters. With
// another count dv is 0 and the result false, so dv means nothing until the result has been
// tested.
bool CalcularDigitoChave(int& dv, const QString& chave) {
  QString d = SomenteDigitos(chave);
  if (d.size() != 43) {
    dv = 0;
    return false;
  }
  dv = Modulo11(d);
  return true;
}

// The same number gives the same code. Nine rounds weigh the first nine characters by 2 to 10 and
// put the sum mod 11 in front. For 1, ten ones sum 54, remainder 10, so the text starts with 10;
// the next round sums 51, remainder 7, and it starts with 710. The first eight characters at the
// end are the code.
int DerivarCodigoNumerico(int numero) {
  QString s = QString::number(numero).repeated(10);
  for (int vez = 0; vez < 9; ++vez) {
    int soma = 0;
    for (int i = 0; i < 9 && i < s.size(); ++i) soma += digito(s[i]) * (i + 2);
    s = QString::number(soma % 11) + s;
  }
  return s.left(8).toInt();
}

namespace {
// Draws from 1 to limite - 1. Zero is drawn again because in the callers 0 is the request for a
// random code; limite must be above 1 or the loop never ends.
int codigoAleatorio(int limite) {
  // The system's secure source: a key must not be guessable from the issue time.
  int v = 0;
  while (v == 0) v = static_cast<int>(QRandomGenerator::system()->bounded(limite));
  return v;
}

// Both layouts come to 43 digits: 34 for state, year, month, document, model, series and number,
// then either one digit of tpEmis and a code of 8, or a code of 9. chave stays empty on failure,
// so no half-built key gets out.
bool montarChave(QString& chave, const QString& prefixo, int cUF, int codigo, int tamCodigo, const QString& cnpj,
                 const QDate& emissao, int tpEmis, bool comTpEmis, int numero, int serie, int modelo) {
  chave.clear();
  if (!emissao.isValid()) return false;
  // Shorter documents are filled with zeros on the right: an 11-digit CPF gains three at its end,
  // and an empty one becomes fourteen zeros.
  QString doc = (SomenteDigitos(cnpj) + QStringLiteral("00000000000000")).left(14);
  QString k = IntToStrZero(cUF, 2) + IntToStrZero(emissao.year(), 4).right(2) + IntToStrZero(emissao.month(), 2) + doc +
              IntToStrZero(modelo, 2) + IntToStrZero(serie, 3) + IntToStrZero(numero, 9);
  if (comTpEmis) k += IntToStrZero(tpEmis, 1);
  k += IntToStrZero(codigo, tamCodigo);
  int dv = 0;
  if (!CalcularDigitoChave(dv, k)) return false;
  chave = prefixo + k + QString::number(dv);
  return true;
}
}  // namespace

bool MontarChaveNFe(QString& chave, int cUF, int cNF, const QString& cnpj, const QDate& emissao, int tpEmis, int nNF,
                    int serie, int modelo) {
  int codigo = cNF;
  // Zero draws a code, -1 derives it from the invoice number, -2 asks for a code of zeros, and a
  // positive value is used as it is. Other negatives fail below.
  if (cNF == 0)
    codigo = codigoAleatorio(99999999);
  else if (cNF == -1)
    codigo = DerivarCodigoNumerico(nNF);
  else if (cNF == -2)
    codigo = 0;
  if (codigo < 0) {
    chave.clear();
    return false;
  }
  return montarChave(chave, QStringLiteral("NFe"), cUF, codigo, 8, cnpj, emissao, tpEmis, true, nNF, serie, modelo);
}

bool MontarChaveCTe(QString& chave, int cUF, int codigo, const QString& cnpj, const QDate& emissao, int numero,
                    int serie, int modelo) {
  int c = codigo;
  if (codigo == 0)
    c = codigoAleatorio(999999999);
  else if (codigo == -1)
    c = DerivarCodigoNumerico(numero);
  // There is no -2 case here, so -2 and lower are refused, unlike in MontarChaveNFe.
  if (c < 0) {
    chave.clear();
    return false;
  }
  return montarChave(chave, QStringLiteral("CTe"), cUF, c, 9, cnpj, emissao, 0, false, numero, serie, modelo);
}

// Year then month, two digits each: 2612 passes and 2613 does not, while the year may be anything.
bool ValidarAnoMes(const QString& aamm) {
  if (aamm.size() != 4 || !todosDigitos(aamm)) return false;
  int mes = aamm.mid(2, 2).toInt();
  return mes >= 1 && mes <= 12;
}

// Non-digits are dropped, so a key with its NFe prefix or with blanks can pass. After the check
// digit come the fields by position: the state at 0, year and month at 2, and the 14 digits of the
// CNPJ at 6.
bool ValidarChaveAcesso(const QString& chave) {
  QString d = SomenteDigitos(chave);
  if (d.size() != 44) return false;
  int dv = 0;
  if (!CalcularDigitoChave(dv, d.left(43)) || dv != digito(d[43])) return false;
  if (!ValidarCodigoUF(d.left(2).toInt())) return false;
  if (!ValidarAnoMes(d.mid(2, 4))) return false;
  return ValidarCNPJ(d.mid(6, 14));
}

int ExtrairCodigoNumericoChave(const QString& chave, double versao) {
  QString d = SomenteDigitos(chave);
  bool ok = false;
  // From version 2.00 on, position 34 holds the emission type, so the code is the 8 digits from
  // 35; before that it is 9 digits from 34. Rounding versao * 100 keeps a double such as 1.9999999
  // on the right side.
  int r = std::llround(versao * 100) >= 200 ? d.mid(35, 8).toInt(&ok) : d.mid(34, 9).toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(chave));
  return r;
}

// Reads the last character as it stands, without dropping non-digits first, so a trailing blank or
// an empty key throws.
int ExtrairDigitoChave(const QString& chave) {
  bool ok = false;
  int r = chave.right(1).toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(chave.right(1)));
  return r;
}

// ---- validations ----
int ValidarCodigoPais(int codigo) {
  static const QString aceitos = QStringLiteral(
      "|0132|7560|0175|0230|0370|0400|0418|0434|0477|0531|0590|0639|0647|0655|0698|0728|0736|0779|0809|0817|0833|"
      "0850|0876|0884|2291|0906|0973|0981|1015|1058|1082|1112|0310|1155|1198|1279|1457|1414|1490|1511|1546|1376|"
      "1538|7889|1589|1600|1635|5118|7412|1651|1694|1732|1775|8885|1830|1872|1902|1937|1961|1988|1953|1996|2321|"
      "7838|2356|2402|6874|2445|2399|2437|2470|2461|2453|2496|2518|2534|2550|2593|8702|2674|2712|1619|2755|2810|"
      "2852|2895|2917|2933|2976|3018|3050|3093|3131|3174|1504|3379|3255|3298|3344|3310|3417|3450|3514|3557|3573|"
      "3611|3654|3727|3697|3751|3794|3832|3867|3913|3999|1508|3964|4030|4111|4200|4235|4260|4278|4316|4340|4383|"
      "4405|4421|4456|4472|4499|4502|4525|4553|4588|4618|4642|4677|3595|4723|4740|4766|4774|4855|4880|4936|0930|"
      "4995|4901|5053|4944|4952|4979|4985|5010|5070|5088|5177|5215|5258|5282|5312|5355|5380|5428|5487|5568|5665|"
      "5738|5754|5800|5452|5762|5860|5894|5932|5991|6033|6114|6076|6238|6254|6289|6408|6475|6602|6700|6750|6769|"
      "6858|6781|6777|6904|6912|6971|7102|7153|6955|7005|7056|7285|7358|7370|7315|7447|7480|7501|7544|7595|7641|"
      "7676|7706|7722|7765|7803|7919|7820|7951|8001|8109|8052|8150|8206|8230|8249|8273|8281|8311|8338|8451|8478|"
      "5517|8486|8508|8583|8630|8664|8737|8907|6653|");
  // The result is 1 for a listed code, 0 for an unlisted one whose check digit matches and -1 for
  // neither. The lookup uses four characters, so 132 is sought as 0132, and the bars keep a match
  // from spanning two entries.
  QString p = (QStringLiteral("0000") + QString::number(codigo)).right(4);
  if (aceitos.contains(u'|' + p + u'|')) return 1;
  // A negative number leaves a minus among the four characters, which digito() could not read.
  if (!todosDigitos(p)) return -1;
  // 1066 is not listed: 4 + 0 + 12 = 16, remainder 5, digit 6, so the result is 0. With remainder
  // 0 or 1 the last digit must be 0, because 11 - r then has two figures and cannot match one.
  int soma = digito(p[0]) * 4 + digito(p[1]) * 3 + digito(p[2]) * 2;
  int r = soma % 11;
  if (r < 2 && p[3] == u'0') return 0;
  if (QString::number(11 - r) == QString(p[3])) return 0;
  return -1;
}

bool ValidarCodigoMunicipio(int codigo) {
  if (codigo == 9999999) return true;
  // These codes do not follow the check-digit rule, so a match on the first six digits decides
  // alone: 2201919 passes, while 2201911, which the calculation below would accept, is refused.
  static const int aceitos[] = {2201919, 2202251, 2201988, 2611533, 3117836, 3152131, 4305871, 5203939, 5203962};
  QString s = QString::number(codigo);
  for (int a : aceitos)
    if (s.size() >= 6 && QString::number(a).left(6) == s.left(6))
      return std::find(std::begin(aceitos), std::end(aceitos), codigo) != std::end(aceitos);
  if (s.size() != 7) return false;
  if (!ValidarCodigoUF(s.left(2).toInt())) return false;
  if (s.mid(2, 4) == QLatin1String("0000")) return false;
  // A product of two figures adds its figures. 3550308 gives 3 + 1 + 5 + 0 + 3 + 0 = 12, so the
  // digit is 10 - 2 = 8. The zero weight leaves the check digit out of its own sum.
  static const int pesos[] = {1, 2, 1, 2, 1, 2, 0};
  int total = 0;
  for (int i = 0; i < 7; ++i) {
    int prod = digito(s[i]) * pesos[i];
    total += prod >= 10 ? prod / 10 + prod % 10 : prod;
  }
  int b = total % 10;
  int dv = b == 0 ? 0 : 10 - b;
  return dv == digito(s[6]);
}

bool ValidarItemListaServico(int codigo) {
  // The gaps, such as 301, 714 and 1301, follow no rule that could be computed, so membership in
  // the list is what decides.
  static const int itens[] = {
      101,  102,  103,  104,  105,  106,  107,  108,  201,  302,  303,  304,  305,  401,  402,  403,  404,  405,
      406,  407,  408,  409,  410,  411,  412,  413,  414,  415,  416,  417,  418,  419,  420,  421,  422,  423,
      501,  502,  503,  504,  505,  506,  507,  508,  509,  601,  602,  603,  604,  605,  701,  702,  703,  704,
      705,  706,  707,  708,  709,  710,  711,  712,  713,  716,  717,  718,  719,  720,  721,  722,  801,  802,
      901,  902,  903,  1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1101, 1102, 1103, 1104, 1201,
      1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1302, 1303,
      1304, 1305, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412, 1413, 1501, 1502, 1503,
      1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514, 1515, 1516, 1517, 1518, 1601, 1701, 1702,
      1703, 1704, 1705, 1706, 1708, 1709, 1710, 1711, 1712, 1713, 1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721,
      1722, 1723, 1724, 1801, 1901, 2001, 2002, 2003, 2101, 2201, 2301, 2401, 2501, 2502, 2503, 2504, 2601, 2701,
      2801, 2901, 3001, 3101, 3201, 3301, 3401, 3501, 3601, 3701, 3801, 3901, 4001};
  return std::find(std::begin(itens), std::end(itens), codigo) != std::end(itens);
}

bool ValidarModeloNFReferenciada(int modelo) {
  return modelo == 1;
}

bool ValidarCNPJ(const QString& cnpj) {
  QString d = SomenteDigitos(cnpj);
  // Dots, slash and hyphen are tolerated; a letter or an inner blank makes the two texts differ,
  // and the number is refused instead of being read without it.
  if (d.size() != 14 || d != cnpj.trimmed().remove(u'.').remove(u'/').remove(u'-')) return false;
  // Zeros pass the check digits but name no one: an empty number zero-filled must not pass.
  if (d.count(u'0') == d.size()) return false;
  // The second digit covers the first. For 12345678000195 the first sum is 222, remainder 2, digit
  // 9; with that 9 included the second is 237, remainder 6, digit 5.
  return Modulo11(d.left(12)) == digito(d[12]) && Modulo11(d.left(13)) == digito(d[13]);
}

bool ValidarCPF(const QString& cpf) {
  QString d = SomenteDigitos(cpf);
  if (d.size() != 11 || d != cpf.trimmed().remove(u'.').remove(u'-')) return false;
  if (d.count(u'0') == d.size()) return false;
  // The limit of 100 is never reached, so the weights climb without starting over, to 10 for the
  // first digit and to 11 for the second.
  return Modulo11(d.left(9), 2, 100) == digito(d[9]) && Modulo11(d.left(10), 2, 100) == digito(d[10]);
}

bool ValidarIE(const QString& ie, const QString& uf) {
  return ValidarInscricaoEstadual(ie, uf);
}

bool ValidarInscricaoSuframa(const QString& isuf) {
  QString d = SomenteDigitos(isuf);
  if (d.size() < 9) return false;
  // The ninth digit checks the first eight, weights 9 down to 2. It stays out of its own sum: a
  // sum that took it in (weight 1) would accept only registrations whose ninth digit is 0.
  int soma = 0;
  // 12345678 sums 156, remainder 2, so the ninth digit must be 9. Digits after the ninth are not
  // looked at.
  for (int i = 0; i < 8; ++i) soma += digito(d[i]) * (9 - i);
  int r = soma % 11;
  int dv = 11 - r;
  if (dv > 9) dv = 0;
  return dv == digito(d[8]);
}

bool EhNumerico(const QString& s) {
  return todosDigitos(s);
}

namespace {
int anoCorrente2() {
  return vd::clock().now().date().year() % 100;
}
// Accepts the year of the process clock and one on either side: in 2026, 25 to 27. The answer for
// the same number therefore changes with time.
bool anoProximo(int aa) {
  int y = anoCorrente2();
  return aa >= y - 1 && aa <= y + 1;
}
}  // namespace

bool ValidaNumeroDI(const QString& s) {
  QString d = SomenteDigitos(s);
  if (d.size() != 11 && d.size() != 12) return false;
  if (d[0] != u'2' && d[0] != u'4') return false;
  // Two digits of the year follow the first digit. The last digit checks those before it,
  // whichever of the two lengths was given.
  if (!anoProximo(d.mid(1, 2).toInt())) return false;
  return Modulo11(d.left(d.size() - 1)) == digito(d.back());
}

bool ValidaNumeroRE(const QString& s) {
  QString d = SomenteDigitos(s);
  if (d.size() != 12) return false;
  if (!anoProximo(d.left(2).toInt())) return false;
  int seq = d.mid(9, 3).toInt();
  return seq >= 1 && seq <= 999;
}

bool ValidaNumeroDrawback(const QString& s) {
  QString d = SomenteDigitos(s);
  // Eleven digits are cut to the nine that are checked: 2026 at the front becomes 26, the
  // two-digit year tested below.
  if (d.size() == 11) d = d.mid(2);
  if (d.size() != 9) return false;
  if (!anoProximo(d.left(2).toInt())) return false;
  return Modulo11(d.left(8)) == digito(d[8]);
}

bool ValidaRECOPI(const QString& s) {
  QString d = SomenteDigitos(s);
  if (d.size() != 20) return false;
  // Weights start at 1 here. The second sum has 19 digits for 18 weights, so its leftmost digit
  // gets weight 1 again.
  return Modulo11(d.left(18), 1, 18) == digito(d[18]) && Modulo11(d.left(19), 1, 18) == digito(d[19]);
}

bool ValidaNVE(const QString&) {
  return true;
}

// ---- text ----
QString PrepararTextoXML(bool retirarEspacos, const QString& texto, bool retirarAcentos, bool quebraLinha) {
  // Most field values are plain printable ASCII with nothing to escape, fold or trim: kept as they are.
  const auto simples = [&] {
    // The quick path must give the same text as the long one, so a value with a blank at either
    // end, which the long path trims, is sent the long way.
    if (texto.isEmpty() || texto.front() == u' ' || texto.back() == u' ') return false;
    QChar anterior;
    for (QChar c : texto) {
      const char16_t u = c.unicode();
      if (u < 32 || u > 126 || u == u'&' || u == u'<' || u == u'>' || u == u'"' || u == u'\'') return false;
      if (retirarEspacos && u == u' ' && anterior == u' ') return false;
      anterior = c;
    }
    return true;
  };
  if (simples()) return texto;
  QString t = texto;
  // Folding replaces one UTF-16 unit by one: ç becomes c and ã becomes a. A character outside
  // these ranges and printable ASCII, such as the euro sign, becomes a blank; backspace and line
  // breaks stay.
  if (retirarAcentos) {
    for (QChar& c : t) {
      ushort u = c.unicode();
      if (u >= 192 && u <= 196)
        c = u'A';
      else if (u == 199)
        c = u'C';
      else if (u >= 200 && u <= 203)
        c = u'E';
      else if (u >= 204 && u <= 207)
        c = u'I';
      else if (u == 209)
        c = u'N';
      else if (u >= 210 && u <= 214)
        c = u'O';
      else if (u >= 217 && u <= 220)
        c = u'U';
      else if (u >= 224 && u <= 228)
        c = u'a';
      else if (u == 231)
        c = u'c';
      else if (u >= 232 && u <= 235)
        c = u'e';
      else if (u >= 236 && u <= 239)
        c = u'i';
      else if (u == 241)
        c = u'n';
      else if (u >= 242 && u <= 246)
        c = u'o';
      else if (u >= 249 && u <= 252)
        c = u'u';
      else if (!(u == 8 || u == 10 || u == 13 || (u >= 32 && u <= 126)))
        c = u' ';
    }
  }
  QString e;
  e.reserve(t.size() + 16);
  // One pass over the original characters, so the ampersands written here are not escaped again.
  for (QChar c : t) {
    switch (c.unicode()) {
      case '&':
        e += QLatin1String("&amp;");
        break;
      case '<':
        e += QLatin1String("&lt;");
        break;
      case '>':
        e += QLatin1String("&gt;");
        break;
      case '"':
        e += QLatin1String("&quot;");
        break;
      case '\'':
        e += QLatin1String("&#39;");
        break;
      default:
        e += c;
    }
  }
  if (retirarEspacos && e.contains(QLatin1String("  "))) {
    QString c;
    c.reserve(e.size());
    for (QChar ch : e)
      if (!(ch == u' ' && c.endsWith(u' '))) c += ch;
    e = c;
  }
  if (quebraLinha) {
    // Trimmed first, so a break at the end leaves no semicolon. The pair is replaced before the
    // single characters, or a Windows line end would give two semicolons.
    e = e.trimmed();
    e.replace(QLatin1String("\r\n"), QLatin1String(";"));
    e.replace(u'\n', u';');
    e.replace(u'\r', u';');
  }
  return e.trimmed();
}

QString EscaparAtributoXML(const QString& texto, bool retirarAcentos) {
  // Escaping never adds blanks, so a sentinel keeps the leading and trailing ones from the trim.
  return PrepararTextoXML(false, u'|' + texto + u'|', retirarAcentos, false).chopped(1).mid(1);
}

qint64 HexParaInteiro(const QString& hex) {
  bool ok = false;
  qint64 v = hex.trimmed().toLongLong(&ok, 16);
  // Empty text fails here as well, not just text with other characters.
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(hex));
  return v;
}

QString HexParaTexto(const QString& hex) {
  QString r;
  // Two hexadecimal digits make one character: E7 gives ç. With an odd count the last digit stands
  // alone, and a pair that is not hexadecimal throws.
  for (int i = 0; i < hex.size(); i += 2) r += QChar(static_cast<char16_t>(HexParaInteiro(hex.mid(i, 2))));
  return r;
}

QString DecodificarEntidadesXML(const QString& texto) {
  static const std::pair<const char*, QChar> ents[] = {
      {"&amp;", u'&'}, {"&lt;", u'<'}, {"&gt;", u'>'}, {"&quot;", u'"'}, {"&#39;", u'\''}};
  QString r;
  r.reserve(texto.size());
  // i moves past a whole entity at once and the output is not read again in this pass: &amp;lt;
  // gives &lt; and not the sign itself.
  for (int i = 0; i < texto.size();) {
    bool feito = false;
    if (texto[i] == u'&') {
      for (const auto& [ent, ch] : ents) {
        QLatin1String e(ent);
        if (QStringView(texto).mid(i).startsWith(e)) {
          r += ch;
          i += e.size();
          feito = true;
          break;
        }
      }
    }
    if (!feito) r += texto[i++];
  }
  // Hexadecimal references, each once.
  int p = 0;
  // This pass runs over the decoded text, so a reference whose ampersand was itself escaped is
  // resolved too. Moving p past the inserted text keeps that text from being read as another
  // reference. Without a semicolon the rest of the text is taken as hexadecimal.
  while ((p = r.indexOf(QLatin1String("&#x"), p)) >= 0) {
    int fim = r.indexOf(u';', p + 3);
    QString hex = fim < 0 ? r.mid(p + 3) : r.mid(p + 3, fim - p - 3);
    QString dec = HexParaTexto(hex);
    r.replace(p, (fim < 0 ? r.size() : fim + 1) - p, dec);
    p += dec.size();
  }
  return r.trimmed();
}

QString AjustarNumeroEndereco(bool ajustar, const QString& nro) {
  QString t = nro.trimmed();
  // 7 becomes 007 and 12 becomes 012; longer numbers and text such as S/N are just trimmed.
  if (ajustar && todosDigitos(t)) {
    if (t.size() == 1) return QStringLiteral("00") + t;
    if (t.size() == 2) return QStringLiteral("0") + t;
  }
  return t;
}

bool TextoEmLista(const QString& tag, const QString& lista) {
  // Walks the "|a|b|" list in place, an entry compared only when its first character is the tag's:
  // the writer asks this twice for every group it opens.
  const QStringView t(tag), l(lista);
  // The test is whether the tag starts with an entry, not whether they are equal: an entry ICMS
  // matches the tag ICMS00. Case counts, and an empty tag matches nothing.
  qsizetype i = 0;
  while (i < l.size()) {
    if (l[i] == u'|') {
      ++i;
      continue;
    }
    qsizetype fim = i + 1;
    while (fim < l.size() && l[fim] != u'|') ++fim;
    if (!t.isEmpty() && t[0] == l[i] && t.startsWith(l.mid(i, fim - i))) return true;
    i = fim;
  }
  return false;
}

QString ExtrairEntre(const QString& texto, const QString& inicio, const QString& fim) {
  // Empty comes back both when a mark is missing and when nothing lies between the two. The end
  // mark is sought after the start mark, so an earlier one does not count.
  int p = texto.indexOf(inicio);
  if (p < 0) return {};
  p += inicio.size();
  int q = texto.indexOf(fim, p);
  if (q < 0) return {};
  return texto.mid(p, q - p);
}

// ---- numbers ----
QString FormatarDecimal(double valor, int casas) {
  if (!std::isfinite(valor)) valor = 0;
  const bool negativo = valor < 0;
  // 15 significant digits: the decimal text the value stands for (d.dddddddddddddde+XX). The digits
  // are then worked as short byte strings: the writer asks this for every quantity and unit price.
  char e[40];
  // 14 places after the first digit make 15 in all. The double nearest 1.005 lies slightly below
  // it, but prints as 1.00500000000000e+00 and so rounds to 1.01.
  const auto fim = std::to_chars(e, e + sizeof(e), std::fabs(valor), std::chars_format::scientific, 14).ptr;
  const char* pe = std::find(e, fim, 'e');
  std::string digitos;
  for (const char* c = e; c < pe; ++c)
    if (*c != '.') digitos += *c;
  int exp = 0;
  // from_chars takes a minus but not a plus, so the plus is stepped over.
  std::from_chars(pe + (pe[1] == '+' ? 2 : 1), fim, exp);
  // value = 0.digitos * 10^(exp+1); keep the digits up to the places asked, rounded half up.
  const int manter = exp + 1 + casas;
  std::string inteiro;
  // No digit is kept here, yet the first may still round up: 0.005 at two places has manter 0 and
  // a leading 5, which gives 1 and later 0.01, while 0.0004 has manter -1 and gives 0.
  if (manter <= 0) {
    inteiro.assign(1, manter == 0 && digitos[0] >= '5' ? '1' : '0');
  } else {
    inteiro = digitos.substr(0, size_t(manter));
    if (inteiro.size() < size_t(manter)) inteiro.append(size_t(manter) - inteiro.size(), '0');
    if (size_t(manter) < digitos.size() && digitos[size_t(manter)] >= '5') {
      // Carries through nines: 9.999 at two places keeps 999, turns it into 000 and puts a 1 in
      // front, which reads 10.00.
      int i = int(inteiro.size()) - 1;
      for (; i >= 0 && inteiro[size_t(i)] == '9'; --i) inteiro[size_t(i)] = '0';
      if (i >= 0)
        ++inteiro[size_t(i)];
      else
        inteiro.insert(0, 1, '1');
    }
  }
  // The integer part is all but the last casas digits.
  const int lenInt = int(inteiro.size()) - casas;
  std::string r = lenInt > 0 ? inteiro.substr(0, size_t(lenInt)) : std::string("0");
  size_t zeros = 0;
  while (r.size() - zeros > 1 && r[zeros] == '0') ++zeros;
  r.erase(0, zeros);
  if (casas > 0) {
    r += '.';
    // A negative lenInt counts the zeros missing after the point: 0.05 at two places has the
    // single digit 5 and lenInt -1, so one zero goes before the 5.
    if (lenInt >= 0)
      r += inteiro.substr(size_t(lenInt));
    else
      r += std::string(size_t(-lenInt), '0') + inteiro;
  }
  // The sign is written when a nonzero digit is left: -0.001 at two places is 0.00.
  if (negativo && r.find_first_of("123456789") != std::string::npos) r.insert(0, 1, '-');
  return QString::fromLatin1(r.data(), qsizetype(r.size()));
}

QString FormatarDecimal(Currency valor, int casas) {
  // Written straight into one buffer (the writer asks this for every amount of every item): the
  // value rounded half away from zero to at most four places, then zeros up to the places asked.
  const int arredondar = std::clamp(casas, 0, 4);
  const int64_t r = valor.rounded(arredondar).raw();
  // Negated as unsigned, because the smallest int64_t has no positive counterpart.
  uint64_t a = r < 0 ? uint64_t(0) - uint64_t(r) : uint64_t(r);
  static constexpr uint64_t kPot[] = {10000, 1000, 100, 10, 1};
  // The raw value counts ten-thousandths. 12.345 at two places is rounded to 123500; 3500 / 100
  // leaves 35 as the fraction, and the integer part is 12.
  uint64_t fracao = (a % uint64_t(Currency::kScale)) / kPot[arredondar];
  a /= uint64_t(Currency::kScale);
  // Filled backwards from the end. Up to 15 integer digits, a point and a sign leave room for 31
  // places, so casas must not go above that.
  char16_t buf[48];
  char16_t* fim = buf + sizeof(buf) / sizeof(buf[0]);
  char16_t* p = fim;
  for (int i = arredondar; i < casas; ++i) *--p = u'0';
  for (int i = 0; i < arredondar; ++i, fracao /= 10) *--p = char16_t(u'0' + fracao % 10);
  if (casas > 0) *--p = u'.';
  // Runs at least once, so an amount under one still has a 0 before the point.
  do {
    *--p = char16_t(u'0' + a % 10);
    a /= 10;
  } while (a);
  if (r < 0) *--p = u'-';
  return QString(reinterpret_cast<const QChar*>(p), fim - p);
}

std::optional<Currency> LerCurrency(const QString& s) {
  return Currency::parse(QStringView(s).trimmed());
}

namespace {
// An optional minus, ASCII digits and at most one point between digits: the shape of every amount the
// layouts write, converted without the general parser (both give the correctly rounded value).
std::optional<double> decimalSimples(const QString& t) {
  char b[64];
  const qsizetype n = t.size();
  // Text of 64 characters or more is not refused as a number, merely left to the general parser in
  // LerDouble; so are a leading plus and a point without digits on both sides.
  if (n >= qsizetype(sizeof b)) return std::nullopt;
  qsizetype i = 0;
  if (i < n && t[i] == u'-') b[i++] = '-';
  const qsizetype inicio = i;
  while (i < n && t[i] >= u'0' && t[i] <= u'9') b[i] = char(t[i].unicode()), ++i;
  if (i == inicio) return std::nullopt;
  if (i < n && t[i] == u'.') {
    b[i++] = '.';
    const qsizetype casas = i;
    while (i < n && t[i] >= u'0' && t[i] <= u'9') b[i] = char(t[i].unicode()), ++i;
    if (i == casas) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  double v = 0;
  const auto [fim, erro] = std::from_chars(b, b + n, v);
  if (erro != std::errc() || fim != b + n) return std::nullopt;
  return v;
}
}  // namespace

std::optional<double> LerDouble(const QString& s) {
  QString t = s.trimmed();
  t.replace(u',', u'.');
  // Commas are points by now, so 1.234,56 counts two and is refused instead of being misread.
  if (t.count(u'.') > 1 || t.isEmpty()) return std::nullopt;
  for (QChar c : t)
    if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+')) return std::nullopt;
  if (const auto v = decimalSimples(t)) return v;
  bool ok = false;
  double v = t.toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}

// ---- dates ----
namespace {
std::mutex gFusoMutex;
// The system zone is read once, at first use. Callers hold gFusoMutex for as long as they use the
// reference, since it leads straight to the shared zone.
QTimeZone& fusoRef() {
  static QTimeZone z = QTimeZone::systemTimeZone();
  return z;
}
QString offsetTexto(int segundos) {
  QChar sinal = segundos < 0 ? u'-' : u'+';
  // Works in whole minutes: -10800 seconds are 180 minutes, written -03:00. The sign is set aside
  // first because IntToStrZero would count a minus as a digit.
  int s = std::abs(segundos) / 60;
  return sinal + IntToStrZero(s / 60, 2) + u':' + IntToStrZero(s % 60, 2);
}
}  // namespace

void setFusoHorario(const QTimeZone& zona) {
  std::lock_guard lock(gFusoMutex);
  // Passing an invalid zone is the way back to the system's.
  fusoRef() = zona.isValid() ? zona : QTimeZone::systemTimeZone();
}

QTimeZone fusoHorario() {
  std::lock_guard lock(gFusoMutex);
  return fusoRef();
}

QString GetUTC() {
  QDateTime agora = vd::clock().now();
  return offsetTexto(fusoHorario().offsetFromUtc(agora));
}

QString GetUTC(const QDateTime& local) {
  QTimeZone z = fusoHorario();
  // Takes the date and time as wall-clock time in the configured zone, whatever zone local
  // carries, so the offset is the one in force on that date, daylight saving included.
  QDateTime em(local.date(), local.time(), z);
  return offsetTexto(z.offsetFromUtc(em));
}

QString DateTimeTodh(TDateTime dt) {
  QDate d = dt.toDate();
  QTime t = dt.toTime();
  return IntToStrZero(d.year(), 4) + u'-' + IntToStrZero(d.month(), 2) + u'-' + IntToStrZero(d.day(), 2) + u'T' +
         IntToStrZero(t.hour(), 2) + u':' + IntToStrZero(t.minute(), 2) + u':' + IntToStrZero(t.second(), 2);
}

QString DateTimeTodhUTC(TDateTime dt) {
  return DateTimeTodh(dt) + GetUTC(dt.toDateTime());
}

QString DateTimeTodhFuso(TDateTime dt, const QString& fuso) {
  // An empty fuso falls back to the configured zone. FusoDeDataHora returns empty when it finds no
  // offset, so its result can be passed on here unchecked.
  return fuso.isEmpty() ? DateTimeTodhUTC(dt) : DateTimeTodh(dt) + fuso;
}

QString FusoDeDataHora(const QString& texto) {
  // The offset must follow a full time and end the text, so the hyphens of a bare date are not
  // taken for one: 2026-12-16T12:00:05-03:00 gives -03:00.
  static const QRegularExpression re(
      QStringLiteral("T\\d\\d:\\d\\d:\\d\\d(?:\\.\\d+)?([+-](?:0\\d|1[0-4]):[0-5]\\d|Z)$"));
  const auto m = re.match(texto.trimmed());
  if (!m.hasMatch()) return {};
  return m.captured(1) == QLatin1String("Z") ? QStringLiteral("+00:00") : m.captured(1);
}

// ---- compressed documents ----
QByteArray DescompactarBase64Gzip(const QString& base64, qint64 limite) {
  QByteArray limpo = base64.toLatin1();
  limpo.replace(' ', "").replace('\r', "").replace('\n', "").replace('\t', "");
  auto dec = QByteArray::fromBase64Encoding(limpo, QByteArray::AbortOnBase64DecodingErrors);
  // The length is checked apart from the decoding, so text whose padding is missing is refused as
  // well.
  if (!dec || (limpo.size() % 4) != 0) throw EConvertError(QStringLiteral("Documento compactado com Base64 inválido"));
  const QByteArray& gz = *dec;
  z_stream zs{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer, so raw or
  // zlib-wrapped data ends as damaged.
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) throw EConvertError(QStringLiteral("Falha ao iniciar o zlib"));
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  zs.avail_in = static_cast<uInt>(gz.size());
  QByteArray saida;
  char buf[16384];
  int rc = Z_OK;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    saida.append(buf, static_cast<qsizetype>(sizeof buf - zs.avail_out));
    // Tested after each block of at most 16384 bytes, so a small input that expands enormously is
    // stopped soon after the limit. inflateEnd has to come before the throw, because nothing else
    // frees the zlib state.
    if (saida.size() > limite) {
      inflateEnd(&zs);
      throw EConvertError(QStringLiteral("Documento descompactado maior que o limite de %1 bytes").arg(limite));
    }
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // truncated input
  } while (rc != Z_STREAM_END);
  inflateEnd(&zs);
  // Reaching the end of the stream is the proof that the gzip checksum and length matched. Empty
  // input fails here too.
  if (rc != Z_STREAM_END) throw EConvertError(QStringLiteral("Documento compactado danificado"));
  return saida;
}

QString CompactarGzipBase64(const QByteArray& dados) {
  z_stream zs{};
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  QByteArray out;
  // deflateBound gives the worst case, so one deflate call with Z_FINISH completes the stream;
  // total_out then cuts the buffer to the size used.
  out.resize(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(dados.size())) + 32));
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
  zs.avail_in = static_cast<uInt>(dados.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(static_cast<qsizetype>(zs.total_out));
  deflateEnd(&zs);
  return QString::fromLatin1(out.toBase64());
}

}  // namespace vd::nfe
