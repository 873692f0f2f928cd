/*
 * Turns stored values into the plain text, dates and decimals of a TXT layout, and tests text for
 * blanks or forbidden characters. The functions keep no state beyond two constant tables, built on
 * first use, which LimpaCaracteres reads and TextoLimpo uses through it. A date that cannot be
 * read throws ErroDataTXT, while an unsupported number of decimals gives an empty optional.
 */
#include "nfevendrino/textotxt.h"

#include <QHash>

#include "platform/core/format.h"

namespace nfevendrino {

namespace {

const QHash<QChar, QChar>& trocas() {
  static const QHash<QChar, QChar> t = [] {
    QHash<QChar, QChar> m;
    auto par = [&m](const char* de, char para) {
      for (QChar c : QString::fromUtf8(de)) m.insert(c, QChar::fromLatin1(para));
    };
    par("Ç", 'C');
    par("ÃÂÁÀ", 'A');
    par("ÊÉÈ", 'E');
    par("ÎÌÍ", 'I');
    par("ÕÔÓÒÖ", 'O');
    par("ÛÚÙÜ", 'U');
    par("Ñ", 'N');
    par("ç", 'c');
    par("ãâáà", 'a');
    par("êéè", 'e');
    par("îìí", 'i');
    par("õôóòö", 'o');
    par("ûúùü", 'u');
    par("ñ", 'n');
    return m;
  }();
  return t;
}

const QString& removidos() {
  static const QString r = QString::fromUtf8("ºª°`´\"~^¨{}<>|¬_");
  return r;
}

}  // namespace

ErroDataTXT::ErroDataTXT(const QString& texto)
    : std::runtime_error(("'" + texto + "' is not a valid date").toStdString()) {}

QString LimpaCaracteres(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto) {
    if (removidos().contains(c)) continue;
    const QChar troca = trocas().value(c, c);
    // Looks at the result and not at the input, so spaces around a removed character merge too: "A
    // | B" becomes "A B".
    if (troca == u' ' && r.endsWith(u' ')) continue;
    r.append(troca);
  }
  return r;
}

QString TextoLimpo(const QString& texto) {
  return LimpaCaracteres(LimpaCaracteres(texto).trimmed());
}

QString SomenteNumeros(const QString& texto) {
  QString r;
  for (QChar c : texto)
    if (c >= u'0' && c <= u'9') r.append(c);
  return r;
}

QString TextoAntesDaVirgula(const QString& texto) {
  const int i = texto.indexOf(u',');
  return i < 0 ? texto : texto.left(i);
}

QString FormataDataTXT(const QVariant& data) {
  QDate d;
  // Text is read as dd/MM/yyyy alone, so "2016-03-05" given as a string throws.
  if (data.typeId() == QMetaType::QDate || data.typeId() == QMetaType::QDateTime)
    d = data.toDate();
  else
    d = QDate::fromString(data.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) throw ErroDataTXT(data.toString());
  return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString FormataDecimaisTXT(int decimais, double valor) {
  // Keeps the decimals between 2 and 6: 0 becomes 2 and 8 becomes 6.
  const int n = std::clamp(decimais, 2, 6);
  return vd::floatToStrF(valor, n, false, {u'.', u','});
}

std::optional<QString> FormataCasasDecimais(int tipo, double valor) {
  if (tipo < 2 || tipo > 4) return std::nullopt;
  return vd::floatToStrF(valor, tipo);
}

bool ValidaCaracteresIEExterior(const QString& texto) {
  static const QString sinais = QStringLiteral("()+-./:");
  for (QChar c : texto) {
    // The backspace, character 8, is accepted too, and an empty text passes.
    const bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                    sinais.contains(c) || c == QChar(8);
    if (!ok) return false;
  }
  return true;
}

bool Vazio(const QString& texto) {
  // Control characters count as blank, like the space.
  for (QChar c : texto)
    if (c > u' ') return false;
  return true;
}

}  // namespace nfevendrino
