/*
 * Applies lists of blocks to the permission table, each fill in one transaction that is rolled
 * back whole on an error. A Catalogue reads the table once and then decides per block whether to
 * insert, update, delete or do nothing, keeping its rows in memory in step with its own
 * statements. The second fill builds a new Catalogue, so it sees what the first one wrote, and
 * ends with a pass over the whole table.
 */
#include "util/seeds/niveis.h"

#include "util/seeds/existing_rows.h"

namespace vd::seeds {

namespace {

const QString kTable = QStringLiteral("NIVEIS");

// The spaces are part of the stored caption: 3 and "Filtrar" give "   Filtrar". A changed indent
// therefore counts as a changed caption.
QString indented(int spaces, const char* caption) {
  return QString(spaces, QLatin1Char(' ')) + QString::fromUtf8(caption);
}

// The key is the code; the values are caption, activation and menu flag at positions 0, 1 and 2,
// the numbers that update() uses.
class Catalogue {
 public:
  explicit Catalogue(schema::RepairContext& ctx)
      : ctx_(ctx),
        rows_(ctx, kTable,
              {QStringLiteral("NIV_NIVEL"), QStringLiteral("NIV_DESCRICAO"), QStringLiteral("NIV_ATIVADO"),
               QStringLiteral("NIV_MENU")},
              1) {}

  void apply(const NivelBlock& b) {
    const QString code = QString::fromUtf8(b.code);
    const bool present = rows_.contains({code});
    switch (b.kind) {
      case NivelBlock::Kind::Delete:
        if (present) {
          ctx_.exec(QStringLiteral("DELETE FROM NIVEIS WHERE NIV_NIVEL = ?"), {code});
          // Forgotten in memory too, so a later block with the same code can append the row again.
          rows_.remove({code});
        }
        return;
      case NivelBlock::Kind::Append:
      case NivelBlock::Kind::Upsert:
        if (!present)
          append(code, b);
        else if (b.kind == NivelBlock::Kind::Upsert)
          update(code, b);
        return;
    }
  }

 private:
  // The values follow the order of the columns read by the constructor, so the same list serves
  // the INSERT and the rows in memory. With kNoAtivado the activation is NULL, not an empty text.
  void append(const QString& code, const NivelBlock& b) {
    const QVariantList values = {indented(b.indent, b.caption),
                                 (b.flags & kNoAtivado) ? QVariant() : QVariant(QStringLiteral("Sim")),
                                 QString::fromLatin1((b.flags & kMenu) ? "True" : "False")};
    ctx_.exec(
        QStringLiteral("INSERT INTO NIVEIS (NIV_NIVEL, NIV_DESCRICAO, NIV_ATIVADO, NIV_MENU) VALUES (?, ?, ?, ?)"),
        QVariantList{code} + values);
    rows_.put({code}, values);
  }

  // Only the columns the block names, and only when they hold something else.
  void update(const QString& code, const NivelBlock& b) {
    // Works on a copy, which replaces the remembered row only after the UPDATE has succeeded.
    QVariantList stored = rows_.values({code});
    QStringList sets;
    QVariantList params;
    // Adds the assignment and its parameter together, so that placeholders and values stay in the
    // same order. A stored null always counts as different.
    auto set = [&](int column, const char* name, const QString& value) {
      const QVariant& old = stored[column];
      // NIV_MENU is a fixed-width text: "True" may come back padded.
      if (!old.isNull() && (column == 2 ? old.toString().trimmed() : old.toString()) == value) return;
      sets << QString::fromLatin1(name) + QStringLiteral(" = ?");
      params << value;
      stored[column] = value;
    };
    if (b.updateCaption) set(0, "NIV_DESCRICAO", indented(b.updateIndent, b.updateCaption));
    if (b.updateAtivado) set(1, "NIV_ATIVADO", QString::fromUtf8(b.updateAtivado));
    if (b.updateMenu) set(2, "NIV_MENU", QString::fromUtf8(b.updateMenu));
    // Nothing differs, and an UPDATE with an empty SET list would not be valid SQL.
    if (sets.isEmpty()) return;
    // The code is added last because its placeholder stands in the WHERE clause, after those of
    // the SET list.
    ctx_.exec(QStringLiteral("UPDATE NIVEIS SET %1 WHERE NIV_NIVEL = ?").arg(sets.join(QStringLiteral(", "))),
              params << code);
    rows_.put({code}, stored);
  }

  schema::RepairContext& ctx_;
  ExistingRows rows_;
};

// The rows the former receivables-generation screen left: one of its codes with one of its captions.
void removeReceivablesGenerationRows(schema::RepairContext& ctx) {
  // Code and caption must both match, so a row that carries one of these codes under another
  // caption stays.
  static const char* const codes[] = {"7.27.01",     "7.27.01.001", "7.27.01.002", "7.27.01.003", "7.27.01.004",
                                      "7.27.01.005", "7.27.01.006", "7.27.01.007", "7.27.01.008"};
  // Compared in full, with the leading spaces and the space that ends the last caption.
  static const char* const captions[] = {"      [1449] VENDRINO - Geração de Contas a Receber",
                                         "         Filtrar Contas a Receber",
                                         "         Itens Contas a Receber",
                                         "         Baixar Contas a Receber",
                                         "         Estornar Contas a Receber",
                                         "         Recibo Contas a Receber",
                                         "         Selecionar Todos Contas a Receber",
                                         "         Limpar Todos Contas a Receber",
                                         "         Configurar Contas a Receber "};
  QVariantList params;
  for (const char* c : codes) params << QString::fromLatin1(c);
  for (const char* c : captions) params << QString::fromUtf8(c);
  // Nine marks for nine codes and again for nine captions: arg() fills both %1 places with this
  // text, and the 18 parameters follow in that order. A longer or shorter list needs the marks
  // changed with it.
  const QString marks9 = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?");
  const QString where = QStringLiteral("FROM NIVEIS WHERE NIV_NIVEL IN (%1) AND NIV_DESCRICAO IN (%1)").arg(marks9);
  // Asks for a single row first, so that no DELETE is issued when nothing matches.
  if (!ctx.query(QStringLiteral("SELECT FIRST 1 1 ") + where, params).isEmpty())
    ctx.exec(QStringLiteral("DELETE ") + where, params);
}

// begin() stands before the try: if it fails, there is nothing to roll back. An error from the
// body or from the commit is rolled back and passed on.
template <typename Body>
void inOneTransaction(schema::RepairContext& ctx, Body body) {
  ctx.begin();
  try {
    body();
    ctx.commit();
  } catch (...) {
    ctx.rollback();
    throw;
  }
}

}  // namespace

void insereNiveis(schema::RepairContext& ctx) {
  inOneTransaction(ctx, [&] {
    Catalogue catalogue(ctx);
    for (const NivelBlock& b : firstNiveisBlocks()) catalogue.apply(b);
  });
}

void insereNiveis2(schema::RepairContext& ctx) {
  inOneTransaction(ctx, [&] {
    Catalogue catalogue(ctx);
    for (const NivelBlock& b : secondNiveisBlocks()) {
      // Runs just ahead of the block with this code, and only if the list has such a block.
      if (qstrcmp(b.code, "7.22.10") == 0) removeReceivablesGenerationRows(ctx);
      catalogue.apply(b);
    }
    // Every row, whoever wrote it, ends with "Sim" and "True" or "False"; rows already so are not written.
    const QString unsettled = QStringLiteral(
        "WHERE NIV_ATIVADO IS DISTINCT FROM 'Sim' OR NIV_MENU IS NULL OR NIV_MENU NOT IN ('True', 'False')");
    if (!ctx.query(QStringLiteral("SELECT FIRST 1 1 FROM NIVEIS ") + unsettled).isEmpty())
      ctx.exec(QStringLiteral("UPDATE NIVEIS SET NIV_ATIVADO = 'Sim', "
                              "NIV_MENU = CASE WHEN NIV_MENU = 'True' THEN 'True' ELSE 'False' END ") +
               unsettled);
  });
}

}  // namespace vd::seeds
