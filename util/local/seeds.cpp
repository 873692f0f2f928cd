/*
 * Brings the rows of PARAMG and NIVEIS into line with two ordered catalogues, each table inside
 * one transaction that commits after its last step. Parameters go through a small wrapper over the
 * connection: the catalogue loop treats a few codes specially, then obsolete codes are deleted and
 * captions are put in capitals. Rights steps insert a missing row or apply their action to a
 * present one, and two table-wide updates then normalise the flags. Both passes look at the stored
 * rows before writing, so a second run can still change a row that the first one inserted.
 */
#include "util/local/seeds.h"

#include <QSet>
#include <QString>

#include "platform/data/connection.h"
#include "platform/data/query.h"

namespace vd::util::local {

namespace {

// Captions are stored in capitals as the Windows-1252 code page maps them: a letter without a single
// capital in that code page (ß, µ) stays as it is.
QString upperAnsi(const QString& s) {
  // QChar::toUpper would turn µ into the Greek capital Mu, which Windows-1252 lacks. The mapping
  // goes character by character, so the length stays the same.
  QString out = s;
  for (QChar& c : out)
    if (c != u'ß' && c != u'µ') c = c.toUpper();
  return out;
}

// Codes whose stored caption is rewritten on every run (their value stays); the two whose rewritten
// caption differs from the caption of a new row carry it here.
const QHash<QString, QString>& renames() {
  // Built once and returned by reference, so iterators taken from separate calls belong to the
  // same hash.
  static const QHash<QString, QString> all = [] {
    // An empty string means that the catalogue caption is used for the rewrite.
    QHash<QString, QString> out;
    for (const char* code : {"4.18.051", "4.18.058", "4.18.059", "4.18.060", "4.18.069", "4.18.101", "4.18.137",
                             "4.18.139", "4.18.147", "4.18.152", "4.18.157", "4.18.229", "4.18.279", "4.18.285",
                             "4.18.310", "4.18.313", "4.18.316", "4.18.324", "4.18.331", "4.18.339", "4.18.340",
                             "4.18.341", "4.18.365", "4.18.370", "4.18.459", "4.18.462", "4.18.466", "4.18.537"})
      out.insert(QLatin1String(code), QString());
    out.insert(QStringLiteral("1.01.005"), QStringLiteral("Base de Cálculo da Comissão"));
    out.insert(QStringLiteral("4.18.556"), QStringLiteral("PERMITIR TRABALHAR COM MAIS DE UM CAIXA EM ABERTO ZELVANO"));
    return out;
  }();
  return all;
}

const char* const kDeletedParameters[] = {"4.18.046", "4.18.067", "4.18.338", "4.18.394", "4.18.395", "4.18.533"};

class Parameters {
 public:
  explicit Parameters(Connection& db) : db_(db) {}

  // Gives caption and value in that order, or nullopt when the code has no row. A NULL value comes
  // back as an empty string, which append turns into NULL again.
  std::optional<QStringList> find(const QString& code) {
    const ResultSet r =
        db_.select(QStringLiteral("SELECT PARG_NOME, PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :C"), {{"C", code}});
    if (r.rows.isEmpty()) return std::nullopt;
    return QStringList{r.rows[0][0].toString(), r.rows[0][1].toString()};
  }
  void append(const QString& code, const QString& caption, const QString& value) {
    db_.execSQL(QStringLiteral("INSERT INTO PARAMG (PARG_CODIGO, PARG_NOME, PARG_STATUS) VALUES (:C, :N, :S)"),
                {{"C", code}, {"N", caption}, {"S", value.isEmpty() ? QVariant() : QVariant(value)}});
  }
  void setCaption(const QString& code, const QString& caption) {
    db_.execSQL(QStringLiteral("UPDATE PARAMG SET PARG_NOME = :N WHERE PARG_CODIGO = :C"),
                {{"C", code}, {"N", caption}});
  }
  void set(const QString& code, const QString& caption, const QString& value) {
    db_.execSQL(QStringLiteral("UPDATE PARAMG SET PARG_NOME = :N, PARG_STATUS = :S WHERE PARG_CODIGO = :C"),
                {{"C", code}, {"N", caption}, {"S", value}});
  }
  void remove(const QString& code) {
    db_.execSQL(QStringLiteral("DELETE FROM PARAMG WHERE PARG_CODIGO = :C"), {{"C", code}});
  }
  void insertMissing(const QString& code, const QString& caption, const QString& value) {
    if (!find(code)) append(code, caption, value);
  }

 private:
  Connection& db_;
};

// Compared exactly with stored captions, which earlier runs have left in capitals.
const QString kOldMeaning = QStringLiteral("ATUALIZA VALORES DOS PRODUTOS EM TODAS FILIAIS NA ENTRADA DE PRODUTO");

// 4.18.454 changed meaning: a row still holding the old caption moves, value and all, to 4.18.455.
void moveParameter454(Parameters& p) {
  // Three cases: no row gets the new meaning with "Não"; a row with another caption is left alone;
  // a row with the old caption is moved. After a move 4.18.454 no longer has the old caption, so
  // the next run stops at the first check.
  const auto row = p.find(QStringLiteral("4.18.454"));
  if (row && (*row)[0] != kOldMeaning) return;
  if (row) p.remove(QStringLiteral("4.18.454"));
  p.append(QStringLiteral("4.18.454"), QStringLiteral("RELACIONA COD. BARRAS E DESCRIÇÃO NA IMPORTAÇÃO XML"),
           QStringLiteral("Não"));
  if (!row) return;
  // A 4.18.455 already there takes over the moved caption and value instead of being joined by a
  // second row.
  if (p.find(QStringLiteral("4.18.455")))
    p.set(QStringLiteral("4.18.455"), kOldMeaning, (*row)[1]);
  else
    p.append(QStringLiteral("4.18.455"), kOldMeaning, (*row)[1]);
}

}  // namespace

void seedParameters(Connection& db) {
  Parameters p(db);
  Transaction tx(db);
  for (const ParameterRow& r : parameterRows()) {
    const QString code = QString::fromUtf8(r.code);
    const QString caption = QString::fromUtf8(r.caption);
    const QString value = QString::fromUtf8(r.value);
    if (code == QLatin1String("4.18.332")) {
      // Only the caption is forced here; the value of a present row stays.
      const auto row = p.find(code);
      if (!row)
        p.append(code, QStringLiteral("HABILITA OS MOD. ELETRICISTA"), QStringLiteral("Não"));
      else if ((*row)[0] != QLatin1String("HABILITA OS MOD. ELETRICISTA"))
        p.setCaption(code, QStringLiteral("HABILITA OS MOD. ELETRICISTA"));
      continue;
    }
    if (code == QLatin1String("4.18.454")) {
      moveParameter454(p);
      continue;
    }
    if (code == QLatin1String("4.18.562")) {
      // A row carrying the caption that belongs to 4.18.556 is dropped, so that the insert below
      // puts this code's own caption and default in its place.
      const auto row = p.find(code);
      if (row && (*row)[0] == renames().value(QStringLiteral("4.18.556"))) p.remove(code);
      p.insertMissing(code, caption, value);
      continue;
    }
    // A missing code is inserted with the catalogue caption even when it has a rename. Thus
    // 1.01.005 gets its renamed caption on the run after the one that inserts it.
    const auto rename = renames().constFind(code);
    if (rename != renames().constEnd() && p.find(code))
      p.setCaption(code, rename->isEmpty() ? caption : *rename);
    else
      p.insertMissing(code, caption, value);
  }
  // Runs after the loop, so these codes are gone at the end even if a step above wrote them.
  for (const char* code : kDeletedParameters) p.remove(QLatin1String(code));
  // Comes last to cover the mixed-case captions written above: "Base de Cálculo da Comissão" ends
  // as "BASE DE CÁLCULO DA COMISSÃO".
  for (const QVariantList& row : db.select(QStringLiteral("SELECT PARG_CODIGO, PARG_NOME FROM PARAMG")).rows) {
    const QString caption = row[1].toString();
    if (upperAnsi(caption) != caption) p.setCaption(row[0].toString(), upperAnsi(caption));
  }
  tx.commit();
}

void seedPermissions(Connection& db) {
  Transaction tx(db);
  // The indentation is part of the stored caption: level 3 puts 9 blanks before the text.
  auto indented = [](int level, const char* caption) { return QString(3 * level, u' ') + QString::fromUtf8(caption); };
  for (const PermissionStep& s : permissionSteps()) {
    const QString code = QString::fromUtf8(s.code);
    // Looked up at each step, so a step sees what earlier steps did to the same code.
    const bool present =
        !db.select(QStringLiteral("SELECT NIV_NIVEL FROM NIVEIS WHERE NIV_NIVEL = :C"), {{"C", code}}).rows.isEmpty();
    if (s.action == PermissionAction::Delete) {
      if (present) db.execSQL(QStringLiteral("DELETE FROM NIVEIS WHERE NIV_NIVEL = :C"), {{"C", code}});
      continue;
    }
    // An inserted row takes the step's caption and menu, and its action waits until a later step
    // or run finds the row present.
    if (!present) {
      db.execSQL(QStringLiteral("INSERT INTO NIVEIS (NIV_NIVEL, NIV_DESCRICAO, NIV_ATIVADO, NIV_MENU) "
                                "VALUES (:C, :D, 'Sim', :M)"),
                 {{"C", code},
                  {"D", indented(s.level, s.caption)},
                  {"M", s.menu ? QVariant(QString::fromUtf8(s.menu)) : QVariant()}});
      continue;
    }
    // Without a presentMenu, Menu and Rewrite store NULL, which the closing pass turns into
    // "False"; Caption leaves NIV_MENU alone.
    const QVariant menu = s.presentMenu ? QVariant(QString::fromUtf8(s.presentMenu)) : QVariant();
    switch (s.action) {
      case PermissionAction::Menu:
        db.execSQL(QStringLiteral("UPDATE NIVEIS SET NIV_MENU = :M WHERE NIV_NIVEL = :C"), {{"C", code}, {"M", menu}});
        break;
      case PermissionAction::Caption:
        db.execSQL(QStringLiteral("UPDATE NIVEIS SET NIV_DESCRICAO = :D WHERE NIV_NIVEL = :C"),
                   {{"C", code}, {"D", indented(s.level, s.presentCaption)}});
        if (s.presentMenu)
          db.execSQL(QStringLiteral("UPDATE NIVEIS SET NIV_MENU = :M WHERE NIV_NIVEL = :C"),
                     {{"C", code}, {"M", menu}});
        break;
      case PermissionAction::Rewrite:
        db.execSQL(QStringLiteral("UPDATE NIVEIS SET NIV_DESCRICAO = :D, NIV_ATIVADO = 'Sim', NIV_MENU = :M "
                                  "WHERE NIV_NIVEL = :C"),
                   {{"C", code}, {"D", indented(s.level, s.caption)}, {"M", menu}});
        break;
      default:
        break;
    }
  }
  // Closing pass: every right active; NIV_MENU exactly "True" or "False".
  db.execSQL(
      QStringLiteral("UPDATE NIVEIS SET NIV_ATIVADO = 'Sim', NIV_MENU = 'False' "
                     "WHERE NIV_MENU IS NULL OR NIV_MENU <> 'True' COLLATE BINARY"));
  // Catches the rows the update above passed over because their menu was already "True". NULL
  // needs its own test, since a comparison with NULL is never true in SQL.
  db.execSQL(QStringLiteral("UPDATE NIVEIS SET NIV_ATIVADO = 'Sim' WHERE NIV_ATIVADO IS NULL OR NIV_ATIVADO <> 'Sim'"));
  tx.commit();
}

}  // namespace vd::util::local
