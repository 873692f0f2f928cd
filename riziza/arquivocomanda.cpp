/*
 * Reads the whole hand-over file, checks its ending and content, decodes it from cp1252 and turns
 * each line of a known kind into a LinhaComanda. The first bad line ends the reading with its
 * reason, and the lines already taken are dropped with it. An empty file is no error and gives an
 * empty list.
 */
#include "riziza/arquivocomanda.h"

#include <QDate>
#include <QFile>

#include "platform/core/cp1252.h"

namespace riziza {

namespace {

// Empty texts, blanks and signs all fail, so a tab number padded with blanks is refused.
bool digitos(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (!c.isDigit()) return false;
  return true;
}

// One line of a known kind, or why it is not one the sale can take (its number counted from 1).
std::variant<LinhaComanda, QString> linha(const QString& texto, int numero) {
  LinhaComanda l;
  l.Tipo = texto.left(2);
  const QString onde = QStringLiteral("linha %1: ").arg(numero);
  if (l.Tipo != u"CO") {
    // The mode is the fourth character, as in "CX S".
    if (texto.size() < 4) return onde + QStringLiteral("modo fiscal ausente");
    l.Fiscal = texto.at(3) == u'S';
    return l;
  }
  // The date ends at character 34; the sequence after it may be missing altogether. The offsets
  // below count from 0, one less than the positions in the header.
  if (texto.size() < 34) return onde + QStringLiteral("linha de comanda incompleta");
  l.TipoComanda = texto.mid(3, 2);
  l.Comanda = texto.mid(6, 6);
  l.Cliente = texto.mid(13, 6);
  l.Fiscal = texto.at(20) == u'S';
  l.ModoImportacao = texto.mid(22, 1);
  l.Data = texto.mid(24, 10);
  if (!digitos(l.Comanda)) return onde + QStringLiteral("número da comanda inválido (") + l.Comanda + u')';
  if (!QDate::fromString(l.Data, QStringLiteral("dd/MM/yyyy")).isValid())
    return onde + QStringLiteral("data da comanda inválida (") + l.Data + u')';
  const QString sequencia = texto.mid(35, 10).trimmed();
  if (!sequencia.isEmpty()) {
    bool ok = false;
    const int s = sequencia.toInt(&ok);
    // toInt refuses values beyond an int, such as "9999999999", but takes a sign; digitos refuses
    // "-5" and "+5".
    if (!ok || !digitos(sequencia)) return onde + QStringLiteral("sequência da comanda inválida (") + sequencia + u')';
    l.Sequencia = s;
  }
  return l;
}

}  // namespace

std::variant<std::vector<LinhaComanda>, QString> LeArquivoComanda(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("não foi possível ler o arquivo (") + f.errorString() + u')';
  const QByteArray bytes = f.readAll();
  // readAll gives no failure of its own, so a read broken off midway shows only here.
  if (f.error() != QFileDevice::NoError) return QStringLiteral("falha de leitura (") + f.errorString() + u')';
  // The tab program ends every line with CR LF: a file without it at the end is still being written.
  if (!bytes.isEmpty() && !bytes.endsWith("\r\n")) return QStringLiteral("arquivo incompleto");
  if (bytes.contains('\0')) return QStringLiteral("arquivo corrompido");
  std::vector<LinhaComanda> linhas;
  const QStringList textos = vd::cp1252::decode(bytes).split(QStringLiteral("\r\n"));
  for (int i = 0; i < textos.size(); ++i) {
    const QString& t = textos[i];
    const QString tipo = t.left(2);
    // This also skips the empty text that split leaves after the last CR LF. Skipped lines still
    // count in the number reported.
    if (tipo != u"CO" && tipo != u"CX" && tipo != u"OO") continue;
    auto r = linha(t, i + 1);
    if (auto* erro = std::get_if<QString>(&r)) return *erro;
    linhas.push_back(std::get<LinhaComanda>(std::move(r)));
  }
  return linhas;
}

}  // namespace riziza
