// DANFE to PDF: a 500-item NF-e through the DANFE printer (datasets filled from the document, the
// portrait template prepared, the PDF written) against the report layer writing the same prepared
// pages to PDF, the part of the work that is not the DANFE's own.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/medida.h"
#include "nfe/document/danfe/danfefr.h"
#include "nfe/document/tests/fixtures.h"
#include "platform/report/render.h"

using namespace vd::nfe;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int nItens = argc > 1 ? atoi(argv[1]) : 500;
  const int rodadas = argc > 2 ? atoi(argv[2]) : 9;
  const TNFe doc = teste::comItens(nItens);

  QTemporaryDir dir;
  TOrbeNFeDANFEFR danfe;
  danfe.FastFile = QStringLiteral(VD_DANFE_MODELOS "/DANFeRetrato.fr3");
  danfe.SetPathPDF(dir.filePath(u"danfe"_qs));
  danfe.ImprimirDANFEPDF(&doc);
  const vd::report::PreparedReport preparado = danfe.Relatorio();
  const QString base = dir.filePath(u"base.pdf"_qs);

  std::vector<bench::Lado> lados;
  lados.emplace_back("DANFE: dados do documento + modelo + PDF",
                     [&] { return bench::cronometrar(1, [&] { danfe.ImprimirDANFEPDF(&doc); }); });
  lados.emplace_back("camada de relatórios: as mesmas páginas preparadas em PDF", [&] {
    return bench::cronometrar(1, [&] {
      QString erro;
      if (!vd::report::writePdf(preparado, base, &erro)) std::fprintf(stderr, "%s\n", qPrintable(erro));
    });
  });
  bench::intercalar(lados, 1);  // warm-up: fonts loaded, caches filled
  for (auto& l : lados) l.ms.clear();
  bench::intercalar(lados, rodadas);
  std::printf("DANFE de %d itens (%zu páginas), %d rodadas:\n", nItens, preparado.pages.size(), rodadas);
  return bench::comparar(lados[0], lados[1], 1.5) ? 0 : 1;
}
