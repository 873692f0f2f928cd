/*
 * Carries one exchange at a time with the payment client through files in a shared folder.
 * enviaRequisicao fixes the exchange name in nome_, and the request path, the reply path and the
 * polling all derive from it, so it has to run before the others. aguardaResposta then polls with
 * existeResposta and hands over to leResposta, which parses the reply, checks it and takes it out
 * of the folder. A step that fails returns false or nullopt and leaves its message in erro, which
 * each of the three clears on entry.
 */
#include "platform/devices/tcentre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/devices/tefdiscado.h"

namespace vd::devices {

namespace {

constexpr int kPausaMs = 100;

// The single fields a reply may carry, with the width taken of each.
int larguraCampo(QStringView campo) {
  // A field missing from this table gets width 0, which makes leResposta drop its line.
  static const QMap<QString, int> larguras{
      {QStringLiteral("009"), 2},  {QStringLiteral("012"), 12},  {QStringLiteral("015"), 12},
      {QStringLiteral("030"), 40}, {QStringLiteral("948"), 999}, {QStringLiteral("003"), 12},
      {QStringLiteral("007"), 14}, {QStringLiteral("013"), 6},   {QStringLiteral("014"), 10},
      {QStringLiteral("921"), 12}, {QStringLiteral("922"), 12},  {QStringLiteral("901"), 2},
      {QStringLiteral("028"), 2}};
  return larguras.value(campo.toString(), 0);
}

bool numero(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (!c.isDigit()) return false;
  return true;
}

// Amounts must be whole numbers when present: a reply that says otherwise is not to be trusted.
bool valorValido(const QString& s) {
  // Blank counts as absent. Only that test trims, so "1250 " with a trailing blank is still
  // refused.
  return s.trimmed().isEmpty() || numero(s);
}

}  // namespace

TrnCentre::TrnCentre(QString pasta) : pasta_(std::move(pasta)) {
  while (pasta_.endsWith(u'/') || pasta_.endsWith(u'\\')) pasta_.chop(1);
}

QString TrnCentre::nomeTroca(const QString& nsu, const QString& terminal) {
  bool okN = false, okT = false;
  const qlonglong n = nsu.trimmed().toLongLong(&okN);
  const qlonglong t = terminal.trimmed().toLongLong(&okT);
  if (!okN || !okT || n < 0 || t < 0) return {};
  // The widths are minimums: a nine-digit NSU keeps all its digits and makes a longer name.
  return QStringLiteral("%1_%2").arg(n, 8, 10, QChar(u'0')).arg(t, 3, 10, QChar(u'0'));
}

QString TrnCentre::centavos(Currency valor) {
  // Rounding to cents first means the integer division drops nothing: 12.50 gives 1250, padded to
  // "0001250". Seven is a minimum width, so 100000.00 comes out with eight digits.
  const qint64 c = valor.rounded(2).raw() / (Currency::kScale / 100);
  return QStringLiteral("%1").arg(c, 7, 10, QChar(u'0'));
}

std::optional<Currency> TrnCentre::ValorRetorno(const QString& texto) {
  if (!numero(texto)) return std::nullopt;
  if (texto.size() != 7 && texto.size() != 5) return Currency();
  // The digits are cents at either length, so one factor serves both: "00150" is 150 cents, 1.50.
  return Currency::fromRaw(texto.toLongLong() * (Currency::kScale / 100));
}

QString TrnCentre::AjustaTexto(const QString& texto, int largura) {
  // The last argument is what cuts a longer text; without it leftJustified would return it whole.
  return texto.leftJustified(largura, u' ', true);
}

QString TrnCentre::linha(int campo, int sequencia, const QString& valor) {
  // The value goes in last, so a "%1" inside it is not taken for a placeholder. The prefix is ten
  // characters long, which is why leResposta reads values from position 10.
  return QStringLiteral("%1-%2 = %3").arg(campo, 3, 10, QChar(u'0')).arg(sequencia, 3, 10, QChar(u'0')).arg(valor);
}

std::optional<std::vector<OperadoraTrnCentre>> TrnCentre::CarregaOperadoras() const {
  QFile f(fileNoCase(pasta_, QStringLiteral("TCTB_OPR.TXT")));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  // split returns at least one entry, so last() is valid even for an empty file, which gives an
  // empty table and not nullopt.
  QStringList linhas = cp1252::decode(f.readAll()).split(u'\n');
  if (linhas.last().isEmpty()) linhas.removeLast();  // the text after the last line break is no line
  std::vector<OperadoraTrnCentre> r;
  for (QString l : linhas) {
    if (l.endsWith(u'\r')) l.chop(1);
    // Columns count from 1: col(21, 8) reads characters 21 to 28. A line that ends early gives
    // empty fields.
    auto col = [&l](int de, int largura) { return l.mid(de - 1, largura).trimmed(); };
    r.push_back({col(1, 20), col(21, 8), col(29, 1), col(30, 2), col(32, 2), col(34, 20), col(54, 1), col(55, 2),
                 col(57, 2), col(59, 20), col(79, 1), col(80, 2), col(82, 2), col(84, 20), col(104, 2)});
  }
  return r;
}

QString TrnCentre::arquivoRequisicao() const {
  return pasta_ + QStringLiteral("/Req/") + nome_ + QStringLiteral(".001");
}

QString TrnCentre::arquivoResposta() const {
  return fileNoCase(pasta_ + QStringLiteral("/Resp"), nome_ + QStringLiteral(".001"));
}

bool TrnCentre::enviaRequisicao(const QString& nsu, const QString& terminal, const QStringList& linhas) {
  erro.clear();
  const QString nome = nomeTroca(nsu, terminal);
  if (nome.isEmpty()) {
    erro = QStringLiteral("NSU \"%1\" ou terminal \"%2\" inválido para o Transaction Centre.").arg(nsu, terminal);
    return false;
  }
  // Set before the checks below, so after a later failure the current exchange is already this
  // one; an invalid NSU or terminal keeps the previous name.
  nome_ = nome;
  const QString txt = pasta_ + QStringLiteral("/Req/") + nome_ + QStringLiteral(".txt");
  const QString final = arquivoRequisicao();
  if (QFileInfo::exists(final)) {
    erro = QStringLiteral("Uma requisição anterior (%1) ainda aguarda o Transaction Centre.").arg(nome_);
    return false;
  }
  try {
    writeFileAtomic(txt, cp1252::encode(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  } catch (const std::exception& e) {
    erro = QStringLiteral("Não foi possível gravar a requisição em %1: %2").arg(txt, QString::fromLocal8Bit(e.what()));
    return false;
  }
  // The rename is the hand-over: the client sees the request only once it is complete.
  if (!QFile::rename(txt, final)) {
    // Without this the unsent text would stay behind in Req.
    QFile::remove(txt);
    erro = QStringLiteral("Não foi possível entregar a requisição %1 ao Transaction Centre.").arg(nome_);
    return false;
  }
  return true;
}

bool TrnCentre::existeResposta() const {
  return !nome_.isEmpty() && QFileInfo::exists(arquivoResposta());
}

std::optional<RespostaTrnCentre> TrnCentre::aguardaResposta() {
  erro.clear();
  // The reply is looked for before the first pause and once more after the last. The count adds up
  // requested pauses, not clock time: 120000 ms makes 1200 pauses.
  for (int esperado = 0; !existeResposta(); esperado += kPausaMs) {
    if (esperado >= esperaMaxMs) {
      // Taken back, so that a client starting late does not act on a request nobody waits for any more.
      QFile::remove(arquivoRequisicao());
      erro = QStringLiteral("O Transaction Centre não respondeu à requisição %1.").arg(nome_);
      return std::nullopt;
    }
    sleeper().sleepMs(kPausaMs);
  }
  return leResposta();
}

std::optional<RespostaTrnCentre> TrnCentre::leResposta() {
  erro.clear();
  const QString arquivo = arquivoResposta();
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) {
    erro = QStringLiteral("Não foi possível ler a resposta do Transaction Centre (%1).").arg(arquivo);
    return std::nullopt;
  }
  const QString texto = cp1252::decode(f.readAll());
  // Closed before the rename or removal below, which Windows refuses on an open file.
  f.close();

  RespostaTrnCentre r;
  RespostaTrnCentre::Item item;
  int indiceItem = 0, indiceLinha = 0;
  bool valoresOk = true;
  for (QString l : texto.split(u'\n')) {
    if (l.endsWith(u'\r')) l.chop(1);
    // The length test also protects l[3] and the sequence digits. A line of seven to ten
    // characters passes with an empty value.
    if (l.size() < 7 || l[3] != u'-') continue;
    const QString campo = l.left(3), seq = l.mid(4, 3);
    if (!numero(campo) || !numero(seq)) continue;
    const int n = seq.toInt();
    auto valor = [&l](int largura) { return l.mid(10, largura); };
    if (campo == u"029") {
      // Lines numbered 000, 002, 001 leave 000 and 001 in the voucher: 002 came too early and is
      // not picked up later.
      if (n != indiceLinha) continue;
      r.comprovante << valor(40);
      ++indiceLinha;
    } else if (campo == u"902" || campo == u"905" || campo == u"909" || campo == u"911" || campo == u"912" ||
               campo == u"919") {
      // Fields of item 001 count only after the 919 line of item 000 has closed it. Within a block
      // the others may come in any order before 919; a block without 919 is dropped.
      if (n != indiceItem) continue;
      if (campo == u"902") item.codigoBarras = valor(13);
      if (campo == u"905") item.quantidade = valor(3);
      // The assignment sits inside the check, and &= evaluates it even after an earlier bad
      // amount, where && would skip it.
      if (campo == u"909") valoresOk &= valorValido(item.desconto = valor(5));
      if (campo == u"911") valoresOk &= valorValido(item.precoLiquido = valor(7));
      if (campo == u"912") valoresOk &= valorValido(item.precoLoja = valor(7));
      if (campo == u"919") {
        item.status = valor(2);
        r.itens.push_back(item);
        item = {};
        ++indiceItem;
      }
    } else if (const int largura = larguraCampo(campo); largura > 0 && n == 0) {
      r.campos[l.left(7)] = valor(largura);
    }
  }
  for (const char* c : {"003-000", "921-000", "922-000"}) valoresOk &= valorValido(r.campo(c));

  // One bad amount rejects the whole reply, as does a missing status line; a status line with an
  // empty value passes here.
  if (!r.campos.contains(QStringLiteral("009-000")) || !valoresOk) {
    // Kept aside for whoever looks into it, and out of the way of the next exchange of this name.
    const QString aparte = arquivo.left(arquivo.size() - 4) + QStringLiteral(".inv");
    // QFile::rename does not overwrite, so an older ".inv" has to go first. If the rename still
    // fails, the reply is deleted, or existeResposta would keep finding it.
    QFile::remove(aparte);
    if (!QFile::rename(arquivo, aparte)) QFile::remove(arquivo);
    erro = QStringLiteral("Resposta inválida do Transaction Centre (%1): %2.")
               .arg(nome_, valoresOk ? QStringLiteral("sem a situação da requisição")
                                     : QStringLiteral("valor que não é um número"));
    return std::nullopt;
  }
  // A reply left here would be taken for the answer to a later exchange of the same name.
  QFile::remove(arquivo);
  return r;
}

}  // namespace vd::devices
