/*
 * Builds the small status window, a bold heading above one changeable line, and supplies the
 * Portuguese text for each component status it knows. The window never asks for that text itself:
 * lblStatus starts empty, and the code that shows the window has to fill it.
 */
#include "nfevendrino/frmstatus.h"

#include <QLabel>
#include <QVBoxLayout>

namespace nfevendrino {

TfrmStatus::TfrmStatus(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmStatus"));
  // In front and never active (the window kind of a tooltip): the focus the issuing chain moves stays on the
  // main form.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Both labels get this window as parent, so Qt deletes them with it.
  lblTitulo = new QLabel(QStringLiteral("Status da Operação"), this);
  lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
  // A changed copy has to be set back, because font() gives no way to alter the label's own font.
  QFont negrito = lblTitulo->font();
  negrito.setBold(true);
  lblTitulo->setFont(negrito);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblTitulo);
  layout->addWidget(lblStatus);
  setMinimumWidth(320);
}

QString TextoStatusNFe(vd::nfe::TStatusNFe status, const QString& tipoNota) {
  // An exact match: any type other than "NC" gets the NF-e wording.
  const bool nfce = tipoNota == u"NC";
  switch (status) {
    case vd::nfe::stStatusServico:
      return QStringLiteral("Verificando Status do servico...");
    case vd::nfe::stRecepcao:
      return nfce ? QStringLiteral("Enviando dados da NFCe...") : QStringLiteral("Enviando dados da NFe...");
    case vd::nfe::stRetRecepcao:
      return nfce ? QStringLiteral("Recebendo dados da NFCe...") : QStringLiteral("Recebendo dados da NFe...");
    case vd::nfe::stConsulta:
      return nfce ? QStringLiteral("Consultando NFCe...") : QStringLiteral("Consultando NFe...");
    case vd::nfe::stCancelamento:
      return nfce ? QStringLiteral("Enviando cancelamento de NFCe...")
                  : QStringLiteral("Enviando cancelamento de NFe...");
    // From here on the texts name no document, so the type makes no difference.
    case vd::nfe::stInutilizacao:
      return QStringLiteral("Enviando pedido de Inutilização...");
    case vd::nfe::stRecibo:
      return QStringLiteral("Consultando Recibo de Lote...");
    case vd::nfe::stCadastro:
      return QStringLiteral("Consultando Cadastro...");
    case vd::nfe::stEmail:
      return QStringLiteral("Enviando Email...");
    case vd::nfe::stCartaCorrecao:
      return QStringLiteral("Enviando Carta de Correção...");
    case vd::nfe::stEvento:
      return QStringLiteral("Enviando Evento...");
    // Also takes any status later added to the enum, which then shows an empty text without a
    // build warning.
    default:
      return {};
  }
}

}  // namespace nfevendrino
