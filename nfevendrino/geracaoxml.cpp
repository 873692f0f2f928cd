/*
 * Carries an invoice from its TXT file to a written XML, and signs and checks an XML file.
 * ContextoDaNota gathers from the database what the reader has to know, and GeraXML reads the file
 * with that context. AssinaEValidaXML needs only a path. Both GeraXML and AssinaEValidaXML empty
 * the component's list first, so no document of an earlier run is mixed in.
 */
#include "nfevendrino/geracaoxml.h"

#include <QDir>

#include "nfevendrino/referenciasnota.h"
#include "platform/core/format.h"
#include "shared/dialogos.h"

namespace nfevendrino {

bool PerguntaTotalNota(vd::Currency soma, vd::Currency total) {
  // A sum of 1234.5 is shown as 1.234,50.
  const QString texto = QStringLiteral("Atenção!\rTotal das Somatória dos Itens R$") + vd::formatCurr(u",0.00", soma) +
                        QStringLiteral(", difere do valor total da NFe R$") + vd::formatCurr(u",0.00", total) +
                        QStringLiteral(". Deseja alterar para o valor correto?");
  return funcoes::CaixaDialogo(texto, vd::MsgDlgType::Confirmation, {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No}, 0,
                               vd::mrYes) == vd::mrYes;
}

ContextoLeitura ContextoDaNota(vd::Connection& c, const Argumentos& a, int decimaisUnitario) {
  ContextoLeitura contexto;
  contexto.nfce = a.TipoNota == u"NC";
  contexto.decimaisUnitario = decimaisUnitario;
  // Only the exact text "Sim" switches the totals check on.
  contexto.validaTotais = c.selectValue(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :C"),
                                        {{"C", QStringLiteral("4.18.376")}})
                              .toString() == u"Sim";
  // Handed over as a callback, so the reader can put the question itself when the totals differ.
  contexto.confirmaTotal = PerguntaTotalNota;
  ReferenciasNota r = CarregaReferencias(c, a.Empresa.trimmed(), a.NumeroNota.trimmed(), a.TipoNota);
  contexto.referencias = std::move(r.referencias);
  contexto.notaReferencias = std::move(r.nota);
  return contexto;
}

XMLGerado GeraXML(vd::nfe::TOrbeNFe& componente, const QString& caminhoTXT, const ContextoLeitura& contexto,
                  const QString& pasta) {
  vd::nfe::TNotasFiscais& notas = componente.NotasFiscais();
  notas.Clear();
  componente.Configuracoes().Geral().SetFormaEmissao(contexto.tpEmis);
  // Read whole before the component gets it: a bad line leaves no document behind.
  vd::nfe::TNFe nfe = LeArquivoTXT(caminhoTXT, contexto);
  // The document goes to the environment it names.
  componente.Configuracoes().WebServices().SetAmbiente(nfe.Ide.tpAmb);
  // This reference points into the component's list, so it must not be used once the list is
  // cleared; the error message below is built from `nome` and `pasta` for that reason.
  vd::nfe::NotaFiscal& nota = notas.Add();
  nota.NFe = std::move(nfe);
  // Named after the key the XML carries.
  nota.GerarXML();
  const QString nome = NomeArquivoXML(nota.NFe);
  if (!nota.GravarXML(nome, pasta)) {
    notas.Clear();
    throw std::runtime_error(("Não foi possível gravar o arquivo XML " + QDir(pasta).filePath(nome)).toStdString());
  }
  return {nota.NomeArquivo, ChaveAcesso(nota.NFe)};
}

void AssinaEValidaXML(vd::nfe::TOrbeNFe& componente, const QString& caminhoXML) {
  vd::nfe::TNotasFiscais& notas = componente.NotasFiscais();
  notas.Clear();
  // Has to come before Validar, which takes no path and works on the documents already in the
  // list.
  notas.CarregarArquivo(caminhoXML, true);
  notas.Validar();
}

}  // namespace nfevendrino
