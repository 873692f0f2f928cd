// Preparing and rendering a 200-item order to PDF through the report layer, against writing the same
// texts at the same places with Qt's PDF writer directly. Goal: at most 3 times the direct writing.
#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/medida.h"
#include "platform/core/format.h"
#include "platform/report/render.h"
#include "platform/report/templatefile.h"

using namespace vd::report;

namespace {

// Text positions are millimetres within a band, itself inside the 10 mm page margins. direct()
// repeats them as page coordinates, so a change here needs the same change there, or the two sides
// stop drawing the same page.
const char* const kTemplate = R"(<report format="1">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <band kind="pageHeader" height="10"><text x="0" y="0" width="190" height="8" size="12" bold="true">Pedido [PEDIDO] - [CLIENTE]</text></band>
  <band kind="masterData" dataset="ITENS" height="6">
    <text x="0" y="0" width="20" height="6">[ITENS.CODIGO]</text>
    <text x="22" y="0" width="110" height="6">[ITENS.DESCR]</text>
    <text x="150" y="0" width="40" height="6" align="right" format=",0.00">[ITENS.VALOR]</text></band>
  <band kind="summary" height="8"><text x="100" y="2" width="90" height="6" align="right" format=",0.00">Total [SUM(ITENS.VALOR)]</text></band>
  <band kind="pageFooter" height="6"><text x="0" y="0" width="190" height="6" align="center">Página [Page] de [TotalPages]</text></band>
</report>)";

struct Item {
  QString codigo, descr;
  double valor;
};

// The same page as the template, drawn by hand: 43 rows a page.
void direct(const std::vector<Item>& itens, const QString& path) {
  QPdfWriter pdf(path);
  pdf.setResolution(600);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  // With zero margins the painter's origin is the paper's corner, so the 10 mm are added in each
  // coordinate below: the column at x 22 is drawn at 32, the one at 150 at 160.
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter p(&pdf);
  // Device units in a millimetre: 600 / 25.4, about 23.62.
  const double mm = pdf.logicalDpiX() / 25.4;
  QFont normal(u"DejaVu Sans"_qs);
  normal.setPointSizeF(9);
  QFont title = normal;
  title.setPointSizeF(12);
  title.setBold(true);
  // Rows start at 20 mm (margin 10 + header 10) and the footer at 281, which leaves 261 mm, or 43
  // whole rows of 6.
  const int perPage = 43;
  // Rounds up: 200 items give 242 / 43 = 5 pages, the last with 28 rows.
  const int pages = int((itens.size() + perPage - 1) / perPage);
  double total = 0;
  auto rect = [&](double x, double y, double w, double h) { return QRectF(x * mm, y * mm, w * mm, h * mm); };
  for (int page = 0; page < pages; ++page) {
    if (page > 0) pdf.newPage();
    p.setFont(title);
    p.drawText(rect(10, 10, 190, 8), Qt::AlignLeft | Qt::AlignTop, u"Pedido 000123 - Maria"_qs);
    p.setFont(normal);
    double y = 20;
    for (int i = page * perPage; i < std::min<int>(int(itens.size()), (page + 1) * perPage); ++i, y += 6) {
      const Item& it = itens[size_t(i)];
      total += it.valor;
      p.drawText(rect(10, y, 20, 6), Qt::AlignLeft | Qt::AlignTop, it.codigo);
      p.drawText(rect(32, y, 110, 6), Qt::AlignLeft | Qt::AlignTop, it.descr);
      p.drawText(rect(160, y, 40, 6), Qt::AlignRight | Qt::AlignTop, vd::formatFloat(u",0.00", it.valor));
    }
    // The row loop leaves y just below the last row: 28 rows put it at 188 and the total at 190.
    // By then the sum covers the items of every page.
    if (page == pages - 1)
      p.drawText(rect(110, y + 2, 90, 6), Qt::AlignRight | Qt::AlignTop,
                 u"Total "_qs + vd::formatFloat(u",0.00", total));
    // The footer's top: 297 less the margin of 10 and its own height of 6.
    p.drawText(rect(10, 281, 190, 6), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Página %1 de %2").arg(page + 1).arg(pages));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin while being constructed;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int nItens = argc > 1 ? atoi(argv[1]) : 200;
  const int rodadas = argc > 2 ? atoi(argv[2]) : 15;
  std::vector<Item> itens;
  auto data = std::make_shared<TableData>(QStringList{u"CODIGO"_qs, u"DESCR"_qs, u"VALOR"_qs});
  for (int i = 1; i <= nItens; ++i) {
    Item it{QStringLiteral("%1").arg(i, 7, 10, QChar(u'0')),
            QStringLiteral("Produto de teste número %1 com descrição").arg(i), i * 1.37};
    data->addRow({it.codigo, it.descr, it.valor});
    itens.push_back(it);
  }
  // Parsed once, outside the timing; each measured round covers prepare() and writePdf().
  const Template t = parseTemplate(kTemplate, u"bench"_qs);
  ReportContext ctx;
  ctx.addDataset(u"ITENS"_qs, data);
  ctx.setVariable(u"PEDIDO"_qs, u"000123"_qs);
  ctx.setVariable(u"CLIENTE"_qs, u"Maria"_qs);
  QTemporaryDir dir;
  const QString a = dir.filePath(u"camada.pdf"_qs), b = dir.filePath(u"direto.pdf"_qs);

  std::vector<bench::Lado> lados;
  lados.emplace_back("camada de relatórios: preparar + PDF", [&] {
    return bench::cronometrar(1, [&] {
      QString error;
      if (!writePdf(prepare(t, ctx), a, &error)) std::fprintf(stderr, "%s\n", qPrintable(error));
    });
  });
  lados.emplace_back("QPdfWriter direto, mesmos textos",
                     [&] { return bench::cronometrar(1, [&] { direct(itens, b); }); });
  bench::intercalar(lados, 1);  // warm-up: fonts loaded, caches filled
  // Drops the warm-up figures, which would otherwise count in the minimum and the median.
  for (auto& l : lados) l.ms.clear();
  bench::intercalar(lados, rodadas);
  std::printf("Pedido de %d itens, %d rodadas:\n", nItens, rodadas);
  // Exit status 0 when the layer's median is at most 3 times that of direct(), else 1.
  return bench::comparar(lados[0], lados[1], 3.0) ? 0 : 1;
}
