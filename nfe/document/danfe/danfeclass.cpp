/*
 * Gives every DANFE printer its link to the NF-e component, its number formats and its choice of
 * documents. The print operations here throw an error naming the operation and the class, so a
 * printer overrides those it offers. A printer normally calls Documentos first and then formats
 * each item's values with the helpers.
 */
#include "nfe/document/danfe/danfeclass.h"

#include <cmath>

#include "platform/core/format.h"

namespace vd::nfe {

// The new link is stored before either component is told, so a call back with the same component
// ends at the first line. The former component is cleared only if it still points to this printer.
void TOrbeNFeDANFEBase::SetOrbeNFe(TOrbeNFe* nfe) {
  if (nfe == OrbeNFe) return;
  TOrbeNFe* antigo = OrbeNFe;
  OrbeNFe = nfe;
  if (antigo && antigo->DANFE() == this) antigo->SetDANFE(nullptr);
  if (nfe) nfe->SetDANFE(this);
}

QString TOrbeNFeDANFEBase::PathPDF() const {
  return pathPDF_.trimmed().isEmpty() ? QString() : pathPDF_;
}

void TOrbeNFeDANFEBase::SetPathPDF(const QString& pasta) {
  if (pasta.trimmed().isEmpty()) return;
  pathPDF_ = pasta;
  if (!pathPDF_.endsWith(u'/')) pathPDF_ += u'/';
}

void TOrbeNFeDANFEBase::ErroNaoImplementado(const QString& operacao) const {
  throw EOrbeNFeException(operacao + QStringLiteral(" não implementado em: ") + ClassName());
}

void TOrbeNFeDANFEBase::Imprimir(const TNFe*) {
  ErroNaoImplementado(QStringLiteral("Imprimir"));
}
void TOrbeNFeDANFEBase::ImprimirResumido(const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirResumido"));
}
void TOrbeNFeDANFEBase::ImprimirDANFEPDFDoc(const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirDANFEPDF"));
}
void TOrbeNFeDANFEBase::ImprimirDANFEResumidoPDF(const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirDANFEResumidoPDF"));
}
void TOrbeNFeDANFEBase::ImprimirEvento(const TNFe*) {
  ErroNaoImplementado(QStringLiteral("Imprimir"));
}
void TOrbeNFeDANFEBase::ImprimirEventoPDF(const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirPDF"));
}
void TOrbeNFeDANFEBase::ImprimirInutilizacao(const TNFe*) {
  ErroNaoImplementado(QStringLiteral("Imprimir"));
}
void TOrbeNFeDANFEBase::ImprimirInutilizacaoPDF(const TNFe*) {
  ErroNaoImplementado(QStringLiteral("ImprimirPDF"));
}

namespace {
QString mascaraDeCasas(int casas) {
  return QStringLiteral("###,###,###,##0.") + QString(casas, u'0');
}
}  // namespace

// A quantity of 3 prints as "3", while 2.5 takes the mask, with two decimals by default. Unit
// values use their mask even when whole.
QString TOrbeNFeDANFEBase::FormatarQuantidade(double valor) const {
  if (valor == std::trunc(valor)) return QString::number(qint64(valor));
  return formatFloat(
      CasasDecimais.Formato == tdetMascara ? CasasDecimais.Mask_qCom : mascaraDeCasas(CasasDecimais.qCom()), valor);
}

QString TOrbeNFeDANFEBase::FormatarValorUnitario(double valor) const {
  return formatFloat(
      CasasDecimais.Formato == tdetMascara ? CasasDecimais.Mask_vUnCom : mascaraDeCasas(CasasDecimais.vUnCom()), valor);
}

QString TOrbeNFeDANFEBase::CodigoImpressao(const QString& ean, const QString& codigo) const {
  if (UsaCodigoEanImpressao && !ean.trimmed().isEmpty()) return ean.trimmed();
  return codigo.trimmed();
}

// The pointers belong to the component's list, not to the caller. A linked component without
// documents gives an empty list, not an error.
QList<const TNFe*> TOrbeNFeDANFEBase::Documentos(const TNFe* nfe, const QString& semComponente) const {
  if (nfe) return {nfe};
  if (!OrbeNFe) throw EOrbeNFeException(semComponente);
  QList<const TNFe*> docs;
  for (int i = 0; i < OrbeNFe->NotasFiscais().Count(); ++i) docs << &OrbeNFe->NotasFiscais()[i].NFe;
  return docs;
}

}  // namespace vd::nfe
