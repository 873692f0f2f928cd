/*
 * Checks how templates and data become pages: page breaks, groups, master and detail rows,
 * visibility, name lookup and the layout of copies on sheets. Most tests build a template from
 * XML, fill a ReportContext, call prepare and compare the texts in the order they were placed, so
 * the expected lists also fix the order of the bands. Bands must fit the space left by the
 * margins, which is why several tests choose a tall page to keep page breaks out of the way.
 */
#include "platform/report/tests/reporttest.h"

namespace vd::report {
namespace {

using test::table;
using test::templateFrom;

// Builds n rows numbered from 1, worth 1.5 times their number, the first n / 2 in group A and the
// rest in B. For 4 rows that is 1.5 and 3 in A, 4.5 and 6 in B; with 3 only the first row is in A.
// Zero rows still give a table with its fields.
std::shared_ptr<TableData> itens(int n) {
  std::vector<QVariantList> rows;
  for (int i = 1; i <= n; ++i)
    rows.push_back({i, QStringLiteral("Item %1").arg(i), i * 1.5, i <= n / 2 ? u"A"_qs : u"B"_qs});
  return table({u"SEQ"_qs, u"DESCR"_qs, u"VALOR"_qs, u"GRUPO"_qs}, rows);
}

// Page 60 mm high, margins 5: 50 mm for bands.
TEST(ReportPrepare, BreaksPagesBetweenRowsWithHeadersFootersAndPageNumbers) {
  const Template t = templateFrom(
      uR"(
    <band kind="reportTitle" height="10"><text x="0" y="0" width="90" height="10">Título</text></band>
    <band kind="pageHeader" height="5"><text x="0" y="0" width="90" height="5">Cabeçalho</text></band>
    <band kind="masterData" dataset="ITENS" height="5"><text x="0" y="0" width="90" height="5">[Line]: [ITENS.DESCR]</text></band>
    <band kind="pageFooter" height="5"><text x="0" y="0" width="90" height="5">Página [Page] de [TotalPages]</text></band>)"_qs);
  ReportContext ctx;
  ctx.addDataset(u"ITENS"_qs, itens(12));
  const PreparedReport r = prepare(t, ctx);
  // Page 1: header 5 + title 10 + 6 rows of 5 = 45, the footer takes the last 5 mm.
  ASSERT_EQ(r.pages.size(), 2u);
  // The page header comes before the title, although the template lists the title first.
  QStringList p1{u"Cabeçalho"_qs, u"Título"_qs};
  for (int i = 1; i <= 6; ++i) p1 << QStringLiteral("%1: Item %1").arg(i);
  p1 << u"Página 1 de 2"_qs;
  EXPECT_EQ(r.pages[0].texts(), p1);
  QStringList p2{u"Cabeçalho"_qs};
  // On later pages only the header repeats, not the title, and [Line] goes on from 7 instead of
  // starting again.
  for (int i = 7; i <= 12; ++i) p2 << QStringLiteral("%1: Item %1").arg(i);
  p2 << u"Página 2 de 2"_qs;
  EXPECT_EQ(r.pages[1].texts(), p2);
  // Positions in millimetres from the page's corner: left margin 5, rows after header and title.
  EXPECT_EQ(r.pages[0].items[2].rect, QRectF(5, 20, 90, 5));
  // The footer sits at the bottom of the page: 60 minus the margin of 5 minus its own height of 5.
  EXPECT_EQ(r.pages[0].items.back().rect, QRectF(5, 50, 90, 5));
  // Without a title the first row starts right under the header: margin 5 + header 5.
  EXPECT_EQ(r.pages[1].items[1].rect, QRectF(5, 10, 90, 5));
  EXPECT_EQ(r.pages[0].size, QSizeF(100, 60));
}

// Named objects are found by the code that places them; a disabled one is left out of the page, and the
// placed items keep their object's name.
TEST(ReportPrepare, NamedObjectsCanBeMovedAndDisabled) {
  Template t = templateFrom(
      uR"(
    <band kind="pageHeader" name="Cabecalho" height="10">
      <text name="Numero" x="0" y="0" width="20" height="5">123</text>
      <text name="Oculto" x="0" y="5" width="20" height="5" enabled="false">nunca</text>
      <text x="30" y="0" width="20" height="5">rótulo</text>
    </band>)"_qs);
  ASSERT_NE(findBand(t, u"Cabecalho"_qs), nullptr);
  EXPECT_EQ(findBand(t, u"Outra"_qs), nullptr);
  // An empty name must not match the unnamed third text.
  EXPECT_EQ(findObject(t, QString()), nullptr);
  ReportObject* numero = findObject(t, u"Numero"_qs);
  ASSERT_NE(numero, nullptr);
  // An object's coordinates are relative to its band. This band starts at the margins, so (40, 2)
  // must come out at (45, 7) on the page.
  numero->rect = QRectF(40, 2, 15, 4);
  findBand(t, u"Cabecalho"_qs)->height = 20;
  const PreparedReport r = prepare(t, ReportContext());
  // A page header alone is enough to produce a page, with no dataset or data band.
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.pages[0].texts(), QStringList({u"123"_qs, u"rótulo"_qs}));
  EXPECT_EQ(r.pages[0].items[0].name, u"Numero"_qs);
  EXPECT_EQ(r.pages[0].items[0].rect, QRectF(40 + t.page.left, 2 + t.page.top, 15, 4));
  // Index 1 is the unnamed text because the disabled one leaves no gap in the list.
  EXPECT_TRUE(r.pages[0].items[1].name.isEmpty());
  // The same template is prepared a second time, so prepare must leave it usable.
  findObject(t, u"Oculto"_qs)->enabled = true;
  EXPECT_TRUE(prepare(t, ReportContext()).texts().contains(u"nunca"_qs));
}

// Group sums must start again at each group while the summary keeps its own: 1.5 + 3 = 4.5, 4.5 +
// 6 = 10.5, total 15. The footer prints "A" although the row after it belongs to B, so it has to
// be evaluated on its group's last row. The count shows as 2,00 because the object's format
// applies to each number in its text.
TEST(ReportPrepare, GroupsSumAndCountTheirOwnRowsAndTheSummaryAll) {
  const Template t = templateFrom(
      uR"(
    <band kind="groupHeader" condition="ITENS.GRUPO" height="4"><text x="0" y="0" width="40" height="4">Grupo [ITENS.GRUPO]</text></band>
    <band kind="masterData" dataset="ITENS" height="4"><text x="0" y="0" width="40" height="4" format=",0.00">[ITENS.VALOR]</text></band>
    <band kind="groupFooter" height="4"><text x="0" y="0" width="40" height="4" format=",0.00">[ITENS.GRUPO]: [SUM(ITENS.VALOR)] em [COUNT()]</text></band>
    <band kind="summary" height="4"><text x="0" y="0" width="40" height="4" format=",0.00">Total [SUM(ITENS.VALOR)]</text></band>)"_qs,
      u"<page width=\"100\" height=\"200\"/>"_qs);
  ReportContext ctx;
  ctx.addDataset(u"ITENS"_qs, itens(4));
  EXPECT_EQ(prepare(t, ctx).texts(),
            (QStringList{u"Grupo A"_qs, u"1,50"_qs, u"3,00"_qs, u"A: 4,50 em 2,00"_qs, u"Grupo B"_qs, u"4,50"_qs,
                         u"6,00"_qs, u"B: 10,50 em 2,00"_qs, u"Total 15,00"_qs}));

  // With no rows neither group band appears, but the summary still prints, with a sum of zero.
  ReportContext empty;
  empty.addDataset(u"ITENS"_qs, itens(0));
  EXPECT_EQ(prepare(t, empty).texts(), QStringList{u"Total 0,00"_qs});
}

TEST(ReportPrepare, DetailRowsFollowTheirMasterRow) {
  const Template t = templateFrom(
      uR"(
    <band kind="masterData" dataset="PED" height="4"><text x="0" y="0" width="40" height="4">Pedido [PED.NUM]</text></band>
    <band kind="detailData" dataset="ITENS" masterField="NUM" detailField="PEDIDO" height="4">
      <text x="0" y="0" width="40" height="4">- [ITENS.DESCR]</text></band>)"_qs,
      u"<page width=\"100\" height=\"200\"/>"_qs);
  ReportContext ctx;
  ctx.addDataset(u"PED"_qs, table({u"NUM"_qs}, {{u"000001"_qs}, {u"000002"_qs}, {u"000003"_qs}}));
  // The detail rows are deliberately out of order: each master row must pick out its own, keeping
  // their order in the table (b1 before b2), and order 000003 has none.
  ctx.addDataset(u"ITENS"_qs, table({u"PEDIDO"_qs, u"DESCR"_qs},
                                    {{u"000002"_qs, u"b1"_qs}, {u"000001"_qs, u"a1"_qs}, {u"000002"_qs, u"b2"_qs}}));
  EXPECT_EQ(prepare(t, ctx).texts(), (QStringList{u"Pedido 000001"_qs, u"- a1"_qs, u"Pedido 000002"_qs, u"- b1"_qs,
                                                  u"- b2"_qs, u"Pedido 000003"_qs}));
}

// Row 2 is hidden and must not start a page either, so three rows give two pages. The &lt;&gt; in
// the template is the <> operator, escaped because it stands in an XML attribute.
TEST(ReportPrepare, VisibleConditionsAndNewPages) {
  const Template t = templateFrom(
      uR"(
    <band kind="masterData" dataset="ITENS" height="4" startNewPage="true" visible="ITENS.SEQ &lt;&gt; 2">
      <text x="0" y="0" width="40" height="4">[ITENS.DESCR]</text></band>
    <band kind="summary" height="4" visible="OBS &lt;&gt; ''"><text x="0" y="0" width="40" height="4">[OBS]</text></band>)"_qs);
  ReportContext ctx;
  ctx.addDataset(u"ITENS"_qs, itens(3));
  // OBS is set even though it is empty, since an unknown variable would stop the print; a null
  // text has to compare equal to '' for the summary to be hidden.
  ctx.setVariable(u"OBS"_qs, QString());
  const PreparedReport r = prepare(t, ctx);
  ASSERT_EQ(r.pages.size(), 2u);  // the first row does not leave an empty page before it
  EXPECT_EQ(r.pages[0].texts(), QStringList{u"Item 1"_qs});
  EXPECT_EQ(r.pages[1].texts(), QStringList{u"Item 3"_qs});
}

// The band needs 80 mm where the page offers 50, so it can never fit. It must still be placed,
// once per page: waiting for enough room would never end, and breaking before the first row would
// give four pages.
TEST(ReportPrepare, ABandTallerThanThePageGetsAPageOfItsOwn) {
  const Template t = templateFrom(
      uR"(
    <band kind="masterData" dataset="ITENS" height="80"><text x="0" y="0" width="40" height="4">[ITENS.DESCR]</text></band>)"_qs);
  ReportContext ctx;
  ctx.addDataset(u"ITENS"_qs, itens(3));
  EXPECT_EQ(prepare(t, ctx).pages.size(), 3u);
}

// VgEndEntrega is declared in the template but never given a value, so it prints as nothing
// between the two bars instead of raising an error.
TEST(ReportPrepare, VariablesMatchCaseFunctionsDoNot) {
  const Template t = parseTemplate(R"(<report format="1"><variables><variable name="VgEndEntrega"/></variables>
    <band kind="summary" height="4">
      <text x="0" y="0" width="40" height="4">[PEDIDO]|[VgEndEntrega]|[valorporextenso(2)]|[TIRAACENTO('ação')]|[Cliente]</text>
    </band></report>)",
                                   u"t"_qs);
  ReportContext ctx;
  ctx.setVariable(u"PEDIDO"_qs, u"000777"_qs);
  // The handler supplies names that weren't set beforehand; nullopt says it doesn't know the name,
  // which differs from knowing it with an empty value.
  ctx.setVariableHandler([](const QString& name) -> std::optional<QVariant> {
    if (name == u"Cliente"_qs) return u"Maria"_qs;
    return std::nullopt;
  });
  ctx.addFunction(u"valorPorExtenso"_qs,
                  [](const QVariantList& a) { return a.value(0).toDouble() == 2 ? u"dois reais"_qs : QString(); });
  ctx.addFunction(u"TiraAcento"_qs,
                  [](const QVariantList& a) { return a.value(0).toString().replace(u"çã"_qs, u"ca"_qs); });
  EXPECT_EQ(prepare(t, ctx).texts(), QStringList{u"000777||dois reais|acao|Maria"_qs});
}

// Messages carry the template's name, "teste", which templateFrom gives. The case [pedido] fails
// although PEDIDO is set, because variables match in exact case. In the last case each band is
// valid alone; it is the second main data band that is refused.
TEST(ReportPrepare, UnknownNamesStopThePrintWithTheirName) {
  const struct {
    const char16_t* band;
    const char16_t* message;
  } cases[] = {
      {uR"(<band kind="masterData" dataset="NADA" height="4"/>)",
       u"Conjunto de dados desconhecido no modelo teste: NADA"},
      {uR"(<band kind="summary" height="4"><text>[NADA.X]</text></band>)",
       u"Conjunto de dados desconhecido no modelo teste: NADA"},
      {uR"(<band kind="summary" height="4"><text>[ITENS.PRECO]</text></band>)",
       u"Campo desconhecido no modelo teste: ITENS.PRECO"},
      {uR"(<band kind="summary" height="4"><text>[pedido]</text></band>)",
       u"Variável desconhecida no modelo teste: pedido"},
      {uR"(<band kind="summary" height="4"><text>[Extenso(1)]</text></band>)",
       u"Função desconhecida no modelo teste: Extenso"},
      {uR"(<band kind="masterData" dataset="ITENS"/><band kind="masterData" dataset="ITENS"/>)",
       u"mais de uma banda de dados principal"},
  };
  ReportContext ctx;
  ctx.addDataset(u"ITENS"_qs, itens(1));
  ctx.setVariable(u"PEDIDO"_qs, 1);
  for (const auto& c : cases) {
    try {
      prepare(templateFrom(QString::fromUtf16(c.band)), ctx);
      ADD_FAILURE() << QString::fromUtf16(c.band).toStdString();
    } catch (const ReportError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf16(c.message))) << e.message().toStdString();
    }
  }
}

// Joined pages are stacked while they fit the 297 mm sheet: two of 148.5 fill it exactly, and of
// four copies of 99 mm three fit (0, 99, 198) and the fourth opens a new sheet. Without join, each
// copy gets its own sheet. The report has one page, so the page index is 0 throughout.
TEST(ReportPrepare, CopiesAndJoinedPagesAreLaidOnSheets) {
  const struct {
    double height;
    int copies;
    bool join;
    std::vector<std::vector<std::pair<int, double>>> sheets;  // per sheet: (page, offset y)
  } cases[] = {
      {148.5, 2, true, {{{0, 0}, {0, 148.5}}}},
      {297, 2, true, {{{0, 0}}, {{0, 0}}}},
      {100, 1, true, {{{0, 0}}}},
      {148.5, 3, false, {{{0, 0}}, {{0, 0}}, {{0, 0}}}},
      {99, 4, true, {{{0, 0}, {0, 99}, {0, 198}}, {{0, 0}}}},
  };
  for (const auto& c : cases) {
    const Template t = templateFrom(
        uR"(<band kind="summary" height="4"><text>x</text></band>)"_qs,
        QStringLiteral("<page width=\"210\" height=\"%1\" copies=\"%2\" join=\"%3\" top=\"5\" bottom=\"5\"/>")
            .arg(c.height)
            .arg(c.copies)
            .arg(c.join ? u"true"_qs : u"false"_qs));
    const auto sheets = layoutSheets(prepare(t, ReportContext()));
    // ASSERT and not EXPECT, because the loops below index both lists by the same position.
    ASSERT_EQ(sheets.size(), c.sheets.size()) << c.height << " x" << c.copies;
    for (size_t s = 0; s < sheets.size(); ++s) {
      // Joined output uses the template's sheet size, 210 x 297 by default; otherwise the sheet is
      // the page itself.
      EXPECT_EQ(sheets[s].size, c.join ? QSizeF(210, 297) : QSizeF(210, c.height));
      ASSERT_EQ(sheets[s].pages.size(), c.sheets[s].size());
      for (size_t p = 0; p < sheets[s].pages.size(); ++p) {
        EXPECT_EQ(sheets[s].pages[p].first, c.sheets[s][p].first);
        EXPECT_DOUBLE_EQ(sheets[s].pages[p].second.y(), c.sheets[s][p].second);
      }
    }
  }
}

}  // namespace
}  // namespace vd::report
