// The frame of the TXT reading: lines, records and their field counts, the conversions of the layout.
#include "nfevendrino/leitortxt.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "nfevendrino/leitortxt_p.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/format.h"

namespace nfevendrino {

using namespace vd::nfe;

// Turns the bytes of a TXT file into one document in a single pass. LeTXT decodes and splits the
// text, then linha() cuts each non-blank line at "|", finds its identifier in a table and hands
// the fields to the handler for that part of the document. Handlers read fields through Campos,
// whose failed conversions throw, so the first bad line ends the reading. What one record leaves
// for a later one is kept in a single Estado per reading, and fechamento runs once after the last
// line.
ErroLeituraTXT::ErroLeituraTXT(int l, const QString& t) : std::runtime_error(t.toStdString()), linha(l), texto(t) {}

namespace leitura {

namespace {

// Stricter than toInt alone, which would also take "+5".
const QRegularExpression& padraoInteiro() {
  static const QRegularExpression p(QStringLiteral("^-?[0-9]+$"));
  return p;
}

// One separator at most, with digits on both sides: "1234,56" and "1234.56" pass, while "1.234,56"
// and ",5" are refused.
const QRegularExpression& padraoDecimal() {
  static const QRegularExpression p(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
  return p;
}

}  // namespace

void Campos::erro(const QString& texto) const {
  // The two-argument arg() fills %2 and %3 in one step, so a "%3" quoted from the file is not
  // taken for a placeholder.
  throw ErroLeituraTXT(linha,
                       QStringLiteral("Arquivo TXT da NFe, linha %1 (registro %2): %3").arg(linha).arg(id, texto));
}

void Campos::invalido(int n, const char* tipo) const {
  erro(QStringLiteral("campo %1 não é %2: \"%3\"").arg(n).arg(QString::fromUtf8(tipo), t(n)));
}

void Campos::exigido(int n) const {
  // A field of blanks counts as missing, and so does one past the end of the line, since t(n)
  // gives "" there.
  if (vazio(n)) erro(QStringLiteral("campo %1 não informado").arg(n));
}

int Campos::inteiro(int n, bool obrigatorio) const {
  if (obrigatorio) exigido(n);
  const QString s = t(n).trimmed();
  // An empty optional field gives 0, which the caller cannot tell from a written 0.
  if (s.isEmpty()) return 0;
  bool ok = padraoInteiro().match(s).hasMatch();
  // The pattern does not limit the size: "3000000000" matches it, but toInt overflows and sets ok
  // to false, so it ends as an invalid field.
  const int v = ok ? s.toInt(&ok) : 0;
  if (!ok) invalido(n, "um número inteiro");
  return v;
}

// Returns the amount unrounded; valor() and taxa() choose the places. An empty optional field
// gives zero.
Currency Campos::decimal(int n, bool obrigatorio) const {
  if (obrigatorio) exigido(n);
  const QString s = t(n).trimmed();
  if (s.isEmpty()) return {};
  const auto v = padraoDecimal().match(s).hasMatch() ? Currency::parse(s) : std::nullopt;
  if (!v) invalido(n, "um número");
  return *v;
}

double Campos::unitario(int n, int decimais) const {
  QString s = t(n).trimmed();
  if (s.isEmpty()) return 0;
  if (!padraoDecimal().match(s).hasMatch()) invalido(n, "um número");
  // Both spellings reach strToFloat with a comma: "12.3456" becomes "12,3456".
  s.replace(u'.', u',');
  const auto v = vd::strToFloat(s);
  if (!v) invalido(n, "um número");
  // A setting outside the range is brought to its nearest end: 0 decimals rounds to 2 places, 9 to
  // 6.
  return vd::roundDecimalText(*v, std::clamp(decimais, 2, 6));
}

TDateTime Campos::data(int n) const {
  exigido(n);
  QString s;
  // Dropping all but digits and hyphens removes blanks and the marks of a time:
  // "2024-03-15T10:00:00" becomes "2024-03-15100000", whose first ten characters are still the
  // date.
  for (QChar c : t(n))
    if (c.isDigit() || c == u'-') s.append(c);
  const QDate d(s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
  // The length is tested first because s[4] and s[7] must exist before they are read.
  if (s.size() < 10 || s[4] != u'-' || s[7] != u'-' || !d.isValid()) invalido(n, "uma data (AAAA-MM-DD)");
  return TDateTime::fromDate(d);
}

TDateTime Campos::dataComHoraAtual(int n) const {
  return TDateTime::fromDateTime(QDateTime(data(n).toDate(), vd::clock().now().time()));
}

TDateTime Campos::dataLocal(int n) const {
  exigido(n);
  // The whole text must match, so a time after the date is an error here, unlike in data().
  const QDate d = QDate::fromString(t(n).trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) invalido(n, "uma data (DD/MM/AAAA)");
  return TDateTime::fromDate(d);
}

std::optional<TDateTime> Campos::hora(int n) const {
  const QString s = t(n).trimmed();
  if (s.isEmpty()) return std::nullopt;
  // The form with seconds is tried first, then the short one; a text that fits neither is an
  // error, not an absent time.
  QTime h = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
  if (!h.isValid()) h = QTime::fromString(s, QStringLiteral("HH:mm"));
  if (!h.isValid()) invalido(n, "uma hora (HH:MM:SS)");
  return TDateTime::fromTime(h);
}

TDetCollectionItem& Estado::itemAtual(const Campos& r) {
  if (!temItem) r.erro(QStringLiteral("registro de item antes do primeiro registro I"));
  return nfe.Det[nfe.Det.Count() - 1];
}

namespace {

using Tratador = void (*)(Estado&, const Campos&);

// The count is an upper limit only: a shorter line is accepted and its absent fields read as "". A
// null tratar marks a record that is checked and then skipped.
struct Tipo {
  int campos;  // the most fields the layout gives the record
  Tratador tratar;
};

// Every record the generation writes, with its field count. Group lines carry no data; they are known so that
// an unknown identifier can be told apart from them.
const QHash<QString, Tipo>& tipos() {
  static const QHash<QString, Tipo> t = [] {
    QHash<QString, Tipo> m;
    auto add = [&m](std::initializer_list<std::pair<const char*, int>> ids, Tratador f) {
      // insert replaces an existing key, so an identifier listed twice would keep the later count
      // and handler.
      for (const auto& [id, n] : ids) m.insert(QString::fromLatin1(id), {n, f});
    };
    add({{"NOTAFISCAL", 1}, {"M", 0}, {"N", 0}, {"Q", 0}, {"S", 0}, {"W", 0}, {"Y", 0}}, nullptr);
    add({{"A", 2},
         {"B", 25},
         {"C", 9},
         {"C02", 1},
         {"C02a", 1},
         {"C05", 11},
         {"E", 5},
         {"E02", 1},
         {"E03", 1},
         {"E05", 11},
         {"F", 8},
         {"G", 8},
         {"GA", 1}},
        cabecalho);
    add({{"H", 2},
         {"I", 31},
         {"J", 22},
         {"K", 5},
         {"L", 5},
         {"L01", 5},
         {"L105", 3},
         {"L109", 4},
         {"L114", 2},
         {"L117", 2}},
        itens);
    add({{"N02", 6},   {"N03", 12}, {"N04", 7},  {"N05", 8},  {"N06", 4},   {"N07", 7},  {"N08", 4},
         {"N09", 13},  {"N10", 13}, {"N10c", 4}, {"N10d", 3}, {"N10e", 10}, {"N10f", 8}, {"N10g", 5},
         {"N10h", 15}, {"O", 5},    {"O07", 2},  {"O08", 1},  {"O10", 2},   {"O11", 2},  {"P", 4},
         {"Q02", 4},   {"Q03", 4},  {"Q04", 1},  {"Q05", 2},  {"Q07", 2},   {"Q10", 2},  {"R", 1},
         {"R02", 2},   {"R04", 2},  {"S02", 4},  {"S03", 4},  {"S04", 1},   {"S05", 2},  {"S07", 2},
         {"S09", 2},   {"T", 1},    {"T02", 2},  {"T04", 2},  {"U", 6},     {"UA", 3}},
        tributos);
    // "Y07 " needs its own entry because linha() looks the identifier up exactly as written,
    // blanks and case included.
    add({{"W02", 15}, {"W17", 5}, {"W23", 7}, {"X", 1},   {"X03", 5}, {"X04", 1}, {"X05", 1},
         {"X11", 6},  {"X18", 3}, {"X22", 3}, {"X26", 6}, {"Y02", 4}, {"Y07", 3}, {"Y07 ", 3},
         {"Y10", 4},  {"Z", 2},   {"Z04", 2}, {"Z10", 2}, {"ZA", 3},  {"ZB", 3}},
        totais);
    return m;
  }();
  return t;
}

void linha(Estado& e, int numero, const QString& texto) {
  // split gives at least one part, so takeFirst has an element even when the line has no
  // separator.
  QStringList partes = texto.split(u'|');
  const QString id = partes.takeFirst();
  const auto tipo = tipos().constFind(id);
  if (tipo == tipos().cend())
    throw ErroLeituraTXT(
        numero, QStringLiteral("Arquivo TXT da NFe, linha %1: registro desconhecido \"%2\"").arg(numero).arg(id));
  // Most records end with a separator: one empty field past the last is no field of its own.
  if (partes.size() == tipo->campos + 1 && partes.last().isEmpty()) partes.removeLast();
  const Campos r(numero, id, partes);
  // "C02|123|" splits into two fields, loses the empty last one and passes with one; "C02|123||"
  // keeps three and is refused.
  if (partes.size() > tipo->campos)
    r.erro(QStringLiteral("%1 campos, mais que os %2 do layout").arg(partes.size()).arg(tipo->campos));
  if (tipo->tratar) tipo->tratar(e, r);
}

}  // namespace

}  // namespace leitura

TNFe LeTXT(const QByteArray& conteudo, const ContextoLeitura& contexto) {
  QByteArray bytes = conteudo;
  // Left in place, the signature would decode as three characters in front of the first identifier
  // and make that record unknown.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  const QString texto = vd::cp1252::decode(bytes);
  leitura::Estado e(contexto);
  // "\r\n" comes first in the pattern so that it counts as one break; otherwise each such ending
  // would add an empty line and shift the numbers in the errors.
  const QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  for (int i = 0; i < linhas.size(); ++i)
    if (!linhas[i].trimmed().isEmpty()) leitura::linha(e, i + 1, linhas[i]);
  // Must follow all lines: it compares the key from A with the numeric code from B and overrides
  // the freight of X.
  leitura::fechamento(e);
  // e.nfe is a member, not a local variable, so without std::move the whole document would be
  // copied.
  return std::move(e.nfe);
}

TNFe LeArquivoTXT(const QString& caminho, const ContextoLeitura& contexto) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly))
    throw ErroLeituraTXT(0, QStringLiteral("Arquivo TXT da NFe não pode ser lido: ") + caminho);
  return LeTXT(f.readAll(), contexto);
}

QString ChaveAcesso(const TNFe& nfe) {
  // A prefix before the key falls away; an Id shorter than 44 characters comes back whole.
  return nfe.infNFe.ID.right(44);
}

QString NomeArquivoXML(const TNFe& nfe) {
  return ChaveAcesso(nfe) + QStringLiteral("-NFe.xml");
}

}  // namespace nfevendrino
