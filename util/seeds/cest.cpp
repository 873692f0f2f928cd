/*
 * Brings one list of the generic code table to the entries held in memory. The ids and
 * descriptions already stored are read once, before the transaction opens; each entry is then
 * inserted, updated or skipped by looking it up there.
 */
#include "util/seeds/cest.h"

#include "util/seeds/existing_rows.h"

namespace vd::seeds {

// Only a null text gets the note; an empty one is returned as it is. The note is compared like a
// real description, so a new wording would rewrite the rows that carry it.
QString cestText(const CestEntry& e) {
  if (e.text) return QString::fromUtf8(e.text);
  return QStringLiteral("(NCM/SH - ) CÓDIGO SEM DESCRIÇÃO NA TABELA CEST PUBLICADA");
}

void writeCestList(schema::RepairContext& ctx) {
  const QString table = QStringLiteral("TABGENERICAI");
  ExistingRows existing(ctx, table, {QStringLiteral("TGI_ID"), QStringLiteral("TGI_DESCRICAO")}, 1,
                        {{QStringLiteral("TGI_IDTABGENERICA"), kCestList}});
  ctx.begin();
  try {
    for (const CestEntry& e : cestEntries()) {
      // ExistingRows keeps its keys as text, so the number has to be turned into the same form.
      const QString id = QString::number(e.id);
      const QString text = cestText(e);
      if (!existing.contains({id})) {
        ctx.exec(QStringLiteral("INSERT INTO TABGENERICAI (TGI_IDTABGENERICA, TGI_ID, TGI_CODIGO, TGI_DESCRICAO) "
                                "VALUES (?, ?, ?, ?)"),
                 {kCestList, e.id, e.code, text});
      } else if (!holds(existing.values({id}).value(0), text)) {
        ctx.exec(QStringLiteral("UPDATE TABGENERICAI SET TGI_DESCRICAO = ? WHERE TGI_IDTABGENERICA = ? AND TGI_ID = ?"),
                 {text, kCestList, e.id});
      }
    }
    ctx.commit();
  } catch (...) {
    ctx.rollback();
    throw;
  }
}

}  // namespace vd::seeds
