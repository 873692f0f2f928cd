#include "riziza/tef_administrativo.h"

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <optional>

#include "platform/devices/orbeecf.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/ecf_p.h"
#include "riziza/tef.h"
#include "riziza/tef_dialogos.h"
#include "riziza/tef_gerencial_orbe.h"
#include "riziza/tef_venda.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

// The day's card payments (the date of the sale screen's status bar) of the reply's network whose TEF code is the
// one the reply reports cancelled get their flag; codes are compared as numbers, a blank one as 0.
void marcaCancelados(TFVendaRiziza& v) {
  const TTEF& tef = v.TEF1;
  bool numero = false;
  const qlonglong cancelada = tef.NSUCancelada.trimmed().toLongLong(&numero);
  if (tef.NSUCancelada.trimmed().isEmpty() || !numero) return;
  const QDate dia = QDate::fromString(v.panel(6).trimmed(), QStringLiteral("dd/MM/yyyy"));
  Database& db = v.db();
  db.transaction([&] {
    const auto linhas = db.select(
        QStringLiteral("SELECT PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, PEDVV_CODIGOTEF, "
                       "PEDVV_TEFCANCELADO FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_DATALANCTO = :D AND "
                       "PEDVV_BANDEIRATEF = :B"),
        {{QStringLiteral("E"), v.sessao().Empresa},
         {QStringLiteral("D"), dia},
         {QStringLiteral("B"), tef.NomeRede.trimmed()}});
    for (const Row& l : linhas) {
      const QString codigo = l.value(QStringLiteral("PEDVV_CODIGOTEF")).toString().trimmed();
      bool ok = codigo.isEmpty();
      const qlonglong n = codigo.isEmpty() ? 0 : codigo.toLongLong(&ok);
      if (!ok || n != cancelada || l.value(QStringLiteral("PEDVV_TEFCANCELADO")).toString() == u"True") continue;
      db.exec(QStringLiteral("UPDATE PEDIVEV SET PEDVV_TEFCANCELADO = 'True' WHERE PEDVV_EMPRESA = :E AND "
                             "PEDVV_NUMEROPED = :P AND PEDVV_CLIENTE = :C AND PEDVV_VENCDATA = :V AND PEDVV_DOCTO = :T"),
              {{QStringLiteral("E"), v.sessao().Empresa},
               {QStringLiteral("P"), l.value(QStringLiteral("PEDVV_NUMEROPED"))},
               {QStringLiteral("C"), l.value(QStringLiteral("PEDVV_CLIENTE"))},
               {QStringLiteral("V"), l.value(QStringLiteral("PEDVV_VENCDATA"))},
               {QStringLiteral("T"), l.value(QStringLiteral("PEDVV_DOCTO"))}});
    }
  });
}

// The voucher once as a linked voucher on the models that print one for an administrative function; nothing for
// the others. False when the printer refused it (its refusal told).
std::optional<bool> imprimeVinculado(TFVendaRiziza& v, const QStringList& linhas) {
  const QString modelo = v.estacao().ModeloImpressora.trimmed();
  if (modelo == u"ORBE") {
    try {
      GerencialTEFSimplesOrbe(v, linhas);
      return true;
    } catch (const vd::devices::FiscalPrinterError& e) {
      ::funcoes::MensagemRiziza(QStringLiteral("Impressora fiscal: ") + QString::fromStdString(e.what()),
                                QStringLiteral("E"));
      return false;
    }
  }
  // The payment form each maker's library links the voucher to.
  static const QMap<QString, QString> formas{{QStringLiteral("BEMATECH"), QStringLiteral("CARTAO")},
                                            {QStringLiteral("DARUMA"), QStringLiteral("CARTAO")},
                                            {QStringLiteral("ELGIN"), QStringLiteral("01")}};
  const ecf::ModeloECF* m = ecf::modeloECF(v);
  if (!formas.contains(modelo) || !m || !m->documentos) return std::nullopt;
  const ecf::DocumentoECF doc = m->documentos(v, formas.value(modelo)).vinculado;
  vd::inputGate().block();
  bool ok = !doc.abre || doc.abre();
  for (const QString& l : linhas)
    if (ok) ok = doc.linha(ecf::Cortado(l, 48));
  ok = doc.fecha() && ok;
  vd::inputGate().unblock();
  return ok;
}

// The reply of an administrative request the manager took: flagged payments, the message, the voucher printed and
// the transaction confirmed, or undone when the operator gives the print up. A request the manager took only when
// asked again (`segunda`) prints its voucher once as a linked voucher.
void trataResposta(TFVendaRiziza& v, bool segunda, QLabel* painel) {
  TTEF& tef = v.TEF1;
  if (!AguardaRespostaTEF(v, tef.Sequencia)) return;
  marcaCancelados(v);
  const QStringList linhas = tef.Linhas.mid(0, std::max(0, std::min<int>(tef.QtdLinhas, tef.Linhas.size())));
  // The screen's own panel flashes the message beside a voucher, for five seconds.
  MostraRetornoTEF(v, painel, 5000);
  if (linhas.isEmpty()) {
    // Nothing to print is nothing to confirm: what the manager approved without a voucher is undone, not left open.
    if (tef.Status.trimmed() == u"0" && !tef.NSU.trimmed().isEmpty()) {
      tef.AutoGP = true;
      tef.VerificaGerenciador(ProgramaGerenciadorTEF(v));
      tef.NaoConfirma();
    }
    tef.ApagaResposta();
    return;
  }
  // Without a fiscal printer to print on, the reply stays for the manager: the next start undoes it.
  if (!ImprimeCupomFiscal(v)) return;
  if (segunda) {
    if (const std::optional<bool> impresso = imprimeVinculado(v, linhas)) {
      // Printed, the function is confirmed like the first request's; refused, it is undone, never left open.
      if (!*impresso) {
        DesfazTransacaoTEF(v);
        return;
      }
      tef.AutoGP = true;
      tef.VerificaGerenciador(ProgramaGerenciadorTEF(v));
      tef.Confirma();
      tef.ApagaResposta();
      return;
    }
  }
  if (v.estacao().ModeloImpressora.trimmed() == u"ORBE") {
    GerencialTEFOrbe(v, linhas);
    return;
  }
  vd::inputGate().block();
  if (!ImprimeRelatorioCartao(v, linhas, QStringLiteral("VENDRINO"),
                              QStringLiteral("Impressora Não Responde. Tentar Imprimir novamente?"))) {
    DesfazTransacaoTEF(v);
    return;
  }
  tef.AutoGP = true;
  vd::inputGate().unblock();
  tef.VerificaGerenciador(ProgramaGerenciadorTEF(v));
  tef.Confirma();
  tef.ApagaResposta();
}

}  // namespace

void AdministrativoTEF(TFVendaRiziza& v, QWidget* tela, int& rede) {
  {
    TFTipoTEF tipo(tela, rede);
    vd::dialogHost().exec(tipo);
  }
  TTEF& tef = v.TEF1;
  tef.AutoGP = true;
  tef.Rede = rede;
  vd::inputGate().unblock();
  tef.VerificaGerenciador(ProgramaGerenciadorTEF(v));
  // A manager that did not take the request is asked once more when it is active; then its answer is treated
  // as the first one's, confirmed or undone, never left open.
  const bool primeira = tef.Administrativo();
  const bool aceito = primeira || (tef.VerificaGerenciador(ProgramaGerenciadorTEF(v)) && tef.Administrativo());
  if (aceito) {
    trataResposta(v, !primeira, tela ? tela->findChild<QLabel*>(QStringLiteral("PMensagem")) : nullptr);
  } else {
    tef.AutoGP = true;
    tef.VerificaGerenciador(ProgramaGerenciadorTEF(v));
    tef.NaoConfirma();
    tef.ApagaResposta();
  }
  vd::inputGate().unblock();
  if (tela) tela->activateWindow();
}

}  // namespace riziza
