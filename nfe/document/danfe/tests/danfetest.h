#pragma once
// Helpers of the DANFE tests: a component loaded with corpus documents, the templates of Report/,
// and the PDF / image readers of the report layer's tests.
#include <QDir>

#include "nfe/document/danfe/danfefr.h"
#include "nfe/document/tests/fixtures.h"
#include "platform/report/render.h"
#include "platform/report/tests/reporttest.h"

namespace vd::nfe::teste {

inline QString modelo(const QString& nome) {
  return QStringLiteral(VD_DANFE_MODELOS "/") + nome + u".fr3"_qs;
}
inline QString documentoCorpus(const QString& nome) {
  return QStringLiteral(VD_CORPUS_NFE "/") + nome;
}

// The NF-e component with its DANFE printer linked and the given corpus files loaded.
struct Impressao {
  TOrbeNFe nfe;
  TOrbeNFeDANFEFR danfe;
  explicit Impressao(const QString& template_ = {}) {
    danfe.SetOrbeNFe(&nfe);
    danfe.FastFile = template_;
    danfe.MostrarPreview = false;
  }
  void carregar(const QString& arquivo) {
    EXPECT_TRUE(nfe.NotasFiscais().CarregarArquivo(documentoCorpus(arquivo))) << arquivo.toStdString();
  }
  void carregar(const TNFe& doc) { nfe.NotasFiscais().Add().NFe = doc; }
};

// The texts found in order (each after the previous one); a failure names the first missing one.
inline void emOrdem(const QString& texto, const QStringList& esperados) {
  qsizetype ultimo = -1;
  for (const QString& e : esperados) {
    const qsizetype em = texto.indexOf(e, ultimo + 1);
    ASSERT_GT(em, ultimo) << "\"" << e.toStdString() << "\" fora de ordem ou ausente em:\n" << texto.toStdString();
    ultimo = em;
  }
}

// The codes zbarimg reads on the first page, drawn at 300 dpi.
inline QStringList codigosDaPrimeiraPagina(const vd::report::PreparedReport& r, const QTemporaryDir& pasta) {
  const QString png = pasta.filePath(u"pagina.png"_qs);
  EXPECT_TRUE(vd::report::renderSheet(r, vd::report::layoutSheets(r).at(0), 300).save(png));
  return vd::report::test::decodeImage(png);
}

}  // namespace vd::nfe::teste
