/*
 * Brings the VERSAO table in line with a built-in version history and builds the sale form's
 * caption from its highest version number. GravaVersoes walks the history in order, adding absent
 * versions and rewriting two particular ones. CaptionVersao only reads, so it shows whatever the
 * table holds at that moment; the two functions share nothing but the table.
 */
#include "riziza/versao.h"

#include <QDate>

#include "riziza/db.h"

namespace riziza {

namespace {
// The text is read as UTF-8 because it carries accents, while number and date are plain Latin-1.
struct Linha {
  const char* numero;
  const char* data;
  const char* texto;
};
const QString kPrefixo = QStringLiteral("Customizações realizadas ");
// Order matters, because a row limit counts from the top: a limit of eleven ends with 3141. New
// versions belong at the end, with four digits, so that sorting by number still puts the newest
// first.
const Linha kHistorico[] = {
    {"3130", "03/08/2007", "até a data de 03/08/2007"},
    {"3132", "27/08/2007",
     "entre 04/08/2007 e 27/08/2007 conforme Ordens de Serviços: "
     "165,166,171,174,175,176,177,178,179,180,181,182,190,193,194,195,197 e 202"},
    {"3133", "05/11/2007",
     "entre 28/08/2007 e 04/11/2007 conforme Ordens de Serviços: "
     "206,208,210,211,214,215,216,217,218,219,223,226,227,228,229,230,231,232,235,238,240,242,242,244,245,246,249,"
     "251,252 e 255"},
    {"3134", "11/02/2008",
     "entre 05/11/2007 e 11/02/2008 conforme Ordens de Serviços: 000248 a 000336 (ref. Comércio)"},
    {"3135", "03/03/2008",
     "entre 12/02/2008 e 03/03/2008 conforme Ordens de Serviços: 000337 a 000352 (ref. Comércio)"},
    {"3136", "22/03/2008", "entre 04/03/2008 e 30/03/2008"},
    {"3137", "18/06/2008", "entre 14/05/2008 e 18/06/2008"},
    {"3138", "05/07/2008", "entre 19/06/2008 e 04/07/2008"},
    {"3139", "22/07/2008", "entre 05/07/2008 e 22/07/2008"},
    {"3140", "06/08/2008", "entre 23/07/2008 e 06/08/2008"},
    {"3141", "05/09/2008", "entre 07/08/2008 e 05/09/2008"},
    {"3142", "17/10/2008", "entre 06/09/2008 e 17/10/2008"},
    {"3143", "14/11/2008", "entre 18/10/2008 e 14/11/2008"},
    {"3144", "18/12/2008", "entre 15/11/2008 e 18/12/2008"},
    {"3145", "20/01/2009", "entre 19/12/2008 e 20/01/2009"},
    {"3146", "23/02/2009", "entre 21/01/2009 e 23/02/2009"},
    {"3147", "24/03/2009", "entre 24/02/2009 e 24/03/2009"},
    {"3148", "20/05/2009", "entre 24/03/2009 e 19/05/2009"},
    {"3149", "23/07/2009", "entre 20/05/2009 e 23/07/2009"},
    {"3150", "15/10/2009", "entre 24/07/2009 e 15/10/2009"},
    {"3151", "15/06/2010", "entre 16/10/2009 e 15/06/2010"},
    {"3152", "24/08/2010", "entre 16/06/2010 e 24/08/2010"},
    {"3200", "05/03/2011", "entre 25/08/2010 e 05/03/2011"},
    {"4100", "10/10/2011", "entre 05/03/2011 e 10/10/2011"},
};
// Day and month need two digits each; text in another form yields an invalid QDate.
QDate dataDe(const char* s) {
  return QDate::fromString(QString::fromLatin1(s), QStringLiteral("dd/MM/yyyy"));
}
}  // namespace

void GravaVersoes(Database& db, int linhas) {
  int n = 0;
  for (const Linha& l : kHistorico) {
    // A negative limit writes the whole history, and the counter then never moves. With 2, the
    // rows at n = 0 and n = 1 are handled and the third stops the loop; 0 writes nothing.
    if (linhas >= 0 && n++ >= linhas) break;
    const QString numero = QString::fromLatin1(l.numero);
    QDate data = dataDe(l.data);
    QString texto = kPrefixo + QString::fromUtf8(l.texto);
    const bool existe =
        db.selectFirst(QStringLiteral("VER_NUMERO"), QStringLiteral("FROM VERSAO WHERE VER_NUMERO = :N"),
                       {{QStringLiteral("N"), numero}})
            .has_value();
    if (existe) {
      // An existing 3136 gets a date and period that differ from its history entry: 14/05/2008
      // instead of 22/03/2008. A fresh table therefore receives the entry's values first, and
      // these on the next call.
      if (numero == u"3136") {
        data = dataDe("14/05/2008");
        texto = kPrefixo + QStringLiteral("entre 04/03/2008 e 14/05/2008");
      } else if (numero != u"3200") {
        continue;
      }
      db.exec(QStringLiteral("UPDATE VERSAO SET VER_DATA = :D, VER_ATUALIZACOES = :T WHERE VER_NUMERO = :N"),
              {{QStringLiteral("D"), data}, {QStringLiteral("T"), texto}, {QStringLiteral("N"), numero}});
    } else {
      db.exec(QStringLiteral("INSERT INTO VERSAO (VER_NUMERO, VER_DATA, VER_ATUALIZACOES) VALUES (:N, :D, :T)"),
              {{QStringLiteral("D"), data}, {QStringLiteral("T"), texto}, {QStringLiteral("N"), numero}});
    }
  }
}

QString CaptionVersao(const Database& db) {
  QString caption = QStringLiteral("[0009] VENDRINO - Venda Balcão");
  auto row =
      db.selectFirst(QStringLiteral("VER_NUMERO, VER_DATA"), QStringLiteral("FROM VERSAO ORDER BY VER_NUMERO DESC"));
  if (!row) return caption;
  const QString numero = asText(row->value(QStringLiteral("VER_NUMERO")));
  QStringList partes;
  for (QChar c : numero.left(4)) partes << QString(c);
  const QDate data = asDate(row->value(QStringLiteral("VER_DATA")));
  return caption + QStringLiteral(" [Versão ") + partes.join(u'.') + QStringLiteral(" - ") +
         data.toString(QStringLiteral("dd/MM/yyyy")) + u']';
}

}  // namespace riziza
