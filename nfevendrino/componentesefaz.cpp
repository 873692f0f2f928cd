/*
 * Fits the NF-e component to one company and one form before a SEFAZ request, and finds the
 * folders for its documents. PreparaComponente takes the state from EMPRESA and sets environment,
 * layout, model and certificate; StatusServicoWeb runs it and then asks for the service status.
 * PastaEmissor should come before ApontaPastasEmissor, because it creates the subfolders that the
 * latter takes over only when they exist.
 */
#include "nfevendrino/componentesefaz.h"

#include <QDir>

#include "nfe/document/ws/nfewebservices.h"
#include "nfevendrino/certificado.h"
#include "nfevendrino/configuracao.h"
#include "platform/core/paths.h"

namespace nfevendrino {

QString TextoDocumento(const QString& tipoNota) {
  return tipoNota == u"NF" ? QStringLiteral("NF-e") : QStringLiteral("NFC-e");
}

QString UFEmpresa(vd::Connection& c, const QString& empresa) {
  const QString uf =
      c.selectValue(QStringLiteral("SELECT EMP_ESTADO FROM EMPRESA WHERE EMP_CODIGO = :C"), {{"C", empresa}})
          .toString()
          .trimmed();
  return uf.isEmpty() ? QStringLiteral("SP") : uf;
}

QString CNPJEmpresa(vd::Connection& c, const QString& empresa) {
  return c.selectValue(QStringLiteral("SELECT EMP_CGC FROM EMPRESA WHERE EMP_CODIGO = :C"), {{"C", empresa}})
      .toString()
      .trimmed();
}

void PreparaComponente(const EmissorNFe& e, vd::nfe::TOrbeNFe& componente) {
  auto& cfg = componente.Configuracoes();
  cfg.WebServices().SetUF(UFEmpresa(e.conexao(), e.argumentos.Empresa));
  cfg.WebServices().SetAmbiente(e.opcoes.producao ? vd::nfe::taProducao : vd::nfe::taHomologacao);
  cfg.Geral().VersaoDF = vd::nfe::ve310;
  // Only "NC" selects the NFC-e model; every other type gets the NF-e one.
  cfg.Geral().SetModeloDF(e.argumentos.TipoNota == u"NC" ? vd::nfe::moNFCe : vd::nfe::moNFe);
  CarregaCertificado(e, componente);
}

bool StatusServicoWeb(const EmissorNFe& e, vd::nfe::TOrbeNFe& componente) {
  bool respondeu = false;
  try {
    PreparaComponente(e, componente);
    componente.WebServices().StatusServico.Processar();
    respondeu = true;  // a paused service answers too: the reply is what counts
  } catch (const std::exception&) {
  }
  // Reached after a failure too: an exception while preparing, such as a failed read of the state,
  // counts as no answer just like a failed request.
  GravaStatusServico(e.pastaPrograma(), respondeu);
  return respondeu;
}

QString PastaEmissor(const EmissorNFe& e) {
  const QString app = vd::mapWindowsPath(e.banco.CaminhoApp.trimmed());
  // The empty test is needed because QDir of an empty path means the working directory, which
  // would pass exists().
  const QString base = !app.isEmpty() && QDir(app).exists() ? app : e.pastaPrograma();
  const QString pasta = QDir(base).filePath(e.argumentos.TipoNota == u"NF" ? QStringLiteral("Arquivos Emissor NFe")
                                                                           : QStringLiteral("Arquivos Emissor NFCe"));
  // A failure here is shown to the user by the routine itself, and the path is returned all the
  // same.
  CriaPastasEmissorNFe(pasta);
  return pasta;
}

// A subfolder that is missing leaves the component's earlier path in place.
void ApontaPastasEmissor(vd::nfe::TOrbeNFe& componente, const QString& pastaEmissor) {
  auto& arquivos = componente.Configuracoes().Arquivos();
  const QDir emissor(pastaEmissor);
  for (auto [destino, sub] : {std::pair{&arquivos.PathNFe, "XMLs"}, std::pair{&arquivos.PathInu, "PathInu"},
                              std::pair{&arquivos.PathEvento, "PathEvento"}})
    if (emissor.exists(QString::fromLatin1(sub))) *destino = emissor.filePath(QString::fromLatin1(sub));
}

}  // namespace nfevendrino
