/*
 * Writes the parameter help texts row by row, without opening a transaction of its own. A first
 * pass over the steps notes the last row of each key, and a second pass writes just those rows
 * through HelpTable, which compares them with the stored texts read at its construction. Errors of
 * guarded rows go to a reporter kept for the whole process, so setHelpTextReporter() has to be
 * called before the fill if they are to be seen.
 */
#include "util/seeds/help_texts.h"

#include <QHash>
#include <exception>

#include "util/seeds/existing_rows.h"

namespace vd::seeds {

namespace {

// Created on first use and shared by the setter and report(); it holds an empty function until one
// is set.
std::function<void(const QString&)>& reporter() {
  static std::function<void(const QString&)> r;
  return r;
}

// Keeps the table's rows in memory under parameter and screen, with the four texts in the order
// that write() compares and binds them.
class HelpTable {
 public:
  explicit HelpTable(schema::RepairContext& ctx)
      : ctx_(ctx),
        rows_(ctx, QStringLiteral("PARAMGMODULOS"),
              {QStringLiteral("PARGM_PARAMETRO"), QStringLiteral("PARGM_MODULO"), QStringLiteral("PARGM_LOCALATIVACAO"),
               QStringLiteral("PARGM_DESCPROCESSO"), QStringLiteral("PARGM_NIVELSUPERIOR"),
               QStringLiteral("PARGM_NIVELINFERIOR")},
              2) {}

  void write(const HelpText& h) {
    const QStringList key{QString::fromUtf8(h.parametro), QString::fromUtf8(h.modulo)};
    const QVariantList texts{QString::fromUtf8(h.localAtivacao), QString::fromUtf8(h.descProcesso),
                             QString::fromUtf8(h.nivelSuperior), QString::fromUtf8(h.nivelInferior)};
    if (rows_.contains(key)) {
      const QVariantList stored = rows_.values(key);
      bool same = true;
      // A stored null never equals a text, not even an empty one, so such a row is written once
      // with the empty text.
      for (int i = 0; i < texts.size(); ++i) same = same && holds(stored.value(i), texts[i].toString());
      if (same) return;
      ctx_.exec(QStringLiteral("UPDATE PARAMGMODULOS SET PARGM_LOCALATIVACAO = ?, PARGM_DESCPROCESSO = ?, "
                               "PARGM_NIVELSUPERIOR = ?, PARGM_NIVELINFERIOR = ? "
                               "WHERE PARGM_PARAMETRO = ? AND PARGM_MODULO = ?"),
                texts + QVariantList{key[0], key[1]});
    } else {
      ctx_.exec(QStringLiteral("INSERT INTO PARAMGMODULOS (PARGM_PARAMETRO, PARGM_MODULO, PARGM_LOCALATIVACAO, "
                               "PARGM_DESCPROCESSO, PARGM_NIVELSUPERIOR, PARGM_NIVELINFERIOR) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                QVariantList{key[0], key[1]} + texts);
    }
    // Reached only when the statement did not throw, so the rows in memory never claim a text that
    // failed to be written.
    rows_.put(key, texts);
  }

 private:
  schema::RepairContext& ctx_;
  ExistingRows rows_;
};

QString keyOf(const HelpText& h) {
  return QString::fromUtf8(h.parametro) + QLatin1Char('/') + QString::fromUtf8(h.modulo);
}

void report(const char* prefix, const std::exception& e) {
  // Calling an empty std::function would itself throw, hence the test.
  if (reporter()) reporter()(QString::fromLatin1(prefix) + QString::fromUtf8(e.what()));
}

}  // namespace

void setHelpTextReporter(std::function<void(const QString&)> report) {
  reporter() = std::move(report);
}

// Each statement stands alone, so a failed row leaves nothing behind and the next row starts clean.
void processaParamGModulo(schema::RepairContext& ctx) {
  // A key written more than once ends with its last texts: only that write is made, so that a run over
  // an up-to-date table writes nothing.
  QHash<QString, const HelpText*> last;
  // insert() replaces the earlier pointer, so the last row of a key wins across steps as well as
  // within one.
  for (const std::vector<HelpText>& step : helpTextSteps())
    for (const HelpText& h : step) last.insert(keyOf(h), &h);
  // Stands outside the try below: if reading the table fails, the whole fill ends.
  HelpTable table(ctx);
  for (const std::vector<HelpText>& step : helpTextSteps()) {
    for (const HelpText& h : step) {
      // Rows are told apart by address, which works because both loops walk the same vectors by
      // reference; iterating over copies would break it. For a repeated key, the guard of its last
      // row is the one that counts.
      if (last.value(keyOf(h)) != &h) continue;
      if (h.guard == HelpText::Guard::None) {
        table.write(h);
        continue;
      }
      try {
        table.write(h);
      } catch (const std::exception& e) {
        report(h.guard == HelpText::Guard::Informa ? "Vendrino informa " : "Vendrino informa: ", e);
      }
    }
  }
}

}  // namespace vd::seeds
