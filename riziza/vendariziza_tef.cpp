// Start-up undo of a card transaction that an earlier run left unconfirmed.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

QString pastaMapeada(const QString& windows) {
  QString p = windows;
  while (p.endsWith(u'\\') || p.endsWith(u'/')) p.chop(1);
  return vd::mapWindowsPath(p);
}

}  // namespace

void TFVendaRiziza::RecuperaTransacaoTEF() {
  struct Rede {
    int numero;
    QString copia;     // where the card code keeps its copy of a reply
    QString resposta;  // the manager's reply folder
  };
  const Rede redes[] = {{0, pastaMapeada(QStringLiteral("C:\\Dravo\\Tef_Dial")), estacao().PastaRespostaTEFDial},
                        {1, pastaMapeada(QStringLiteral("C:\\Dravo\\Tef_Disc")), estacao().PastaRespostaTEFDisc}};
  for (const Rede& r : redes) {
    if (r.resposta.trimmed().isEmpty()) continue;
    const QString pastaResposta = pastaMapeada(r.resposta);
    const QString copia = arquivoSemCaixa(r.copia, QStringLiteral("intpos.001"));
    TEF1.Rede = r.numero;
    if (QFileInfo::exists(copia) && !QFileInfo::exists(arquivoSemCaixa(pastaResposta, QStringLiteral("intpos.001")))) {
      const QString destino = TEF1.pastaRede() + QStringLiteral("/resp/IntPos.001");
      QDir().mkpath(QFileInfo(destino).absolutePath());
      if (!QFileInfo::exists(destino)) QFile::copy(copia, destino);
      QFile::remove(copia);
    }
    if (QFileInfo::exists(arquivoSemCaixa(pastaResposta, QStringLiteral("intpos.001")))) {
      if (TEF1.ExisteResposta()) {
        QString status;
        TEF1.LeResposta(status);
      }
      dev.MensagemTEF = QStringLiteral("Última transação TEF foi cancelada!");
      dev.RedeTEF = TEF1.NomeRede;
      dev.NSUTEF = TEF1.NSU;
      dev.ValorTEF = vd::formatFloat(u"0.00", TEF1.Valor);
      if (!dev.RedeTEF.trimmed().isEmpty()) {
        TEF1.NaoConfirma();
        TEF1.ApagaResposta();
        QString texto = dev.MensagemTEF + u'\n' + QStringLiteral("Rede: ") + dev.RedeTEF + u'\n' +
                        QStringLiteral("NSU: ") + dev.NSUTEF;
        if (dev.ValorTEF != u"0.00" && dev.ValorTEF != u"0,00")
          texto += u'\n' + QStringLiteral("Valor: ") + dev.ValorTEF;
        vd::inputGate().unblock();
        vd::messageBox(texto, QStringLiteral("[1000] VENDRINO - Retorno TEF"), vd::BoxIcon::Information);
      }
      QFile::remove(copia);
    }
  }
  TEF1.Rede = 0;
}

}  // namespace riziza
