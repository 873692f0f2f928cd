// Start-up undo of a card transaction that an earlier run left unconfirmed.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/format.h"
#include "riziza/tef_venda.h"
#include "riziza/vendariziza.h"

namespace riziza {

void TFVendaRiziza::RecuperaTransacaoTEF() {
  for (int rede : {0, 1}) {
    TEF1.Rede = rede;
    // The kept copy goes back into the very folder the reply is looked for in.
    const QString copia = arquivoSemCaixa(PastaCopiaTEF(rede), QStringLiteral("intpos.001"));
    if (QFileInfo::exists(copia) && !QFileInfo::exists(TEF1.arquivoResposta())) {
      QDir().mkpath(QFileInfo(TEF1.arquivoResposta()).absolutePath());
      QFile::copy(copia, TEF1.arquivoResposta());
      QFile::remove(copia);
    }
    if (!QFileInfo::exists(TEF1.arquivoResposta())) continue;
    if (TEF1.ExisteResposta()) {
      QString status;
      TEF1.LeResposta(status);
    }
    dev.MensagemTEF = QStringLiteral("Última transação TEF foi cancelada!");
    dev.RedeTEF = TEF1.NomeRede;
    dev.NSUTEF = TEF1.NSU;
    dev.ValorTEF = vd::formatFloat(u"0.00", TEF1.ValorTotal);
    if (!dev.RedeTEF.trimmed().isEmpty()) {
      TEF1.NaoConfirma();
      TEF1.ApagaResposta();
      MostraResultadoTEF(*this);
    }
    QFile::remove(copia);
  }
  TEF1.Rede = 0;
}

}  // namespace riziza
