/*
 * Gives the printing code small printer steps that it calls one at a time and in its own order;
 * the only state they share is the sale form's printer component. The device switches are read
 * from "EcfSetup.ini" again on each call, while the trace switch comes from the form's own setup.
 * Closing a leftover document and cutting paper keep printer errors to themselves, whereas
 * cancelling a coupon and printing a cheque let them reach the caller.
 */
#include "riziza/orbefuncoes.h"

#include <QFile>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/format.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza::UOrbeFuncoes {

namespace {

// On is "1" or "True" in any letter case; anything else, such as "2" or an empty value, is off.
bool ligado(const QString& chave) {
  const QString v =
      vd::IniFile(vd::programFile(QStringLiteral("EcfSetup.ini"))).readString(QStringLiteral("ECF"), chave).trimmed();
  return v == u"1" || v.compare(u"True", Qt::CaseInsensitive) == 0;
}

}  // namespace

void GravaLogOrbe(TFVendaRiziza& venda, const QString& texto) {
  if (!venda.orbeSetup.HabilitaLog) return;
  const QDateTime agora = vd::clock().now();
  // The hour stands before the day, so one hour's lines of a day share a file and the next hour
  // starts another.
  const QString nome = QStringLiteral("ORBE") + agora.toString(QStringLiteral("HH")) +
                       agora.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt");
  QFile f(vd::programFile(nome));
  if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(vd::cp1252::encode(texto) + "\r\n");
}

QString SegundosDesde(const QDateTime& inicio) {
  // An unset start, or a clock set back since then, counts as zero; 12345 ms gives "012,345".
  const qint64 ms = inicio.isValid() ? std::max<qint64>(0, inicio.msecsTo(vd::clock().now())) : 0;
  return vd::formatFloat(u"000.000", ms / 1000.0);
}

bool VerificaPoucoPapel(TFVendaRiziza& venda) {
  // False also covers a check switched off and a busy printer, so it does not prove that there is
  // enough paper.
  if (!ligado(QStringLiteral("MsgPoucoPapel"))) return false;
  vd::devices::OrbeECF& ecf = *venda.devices.orbe;
  ecf.EmLinha(1);
  // A printer still busy with a command is not asked about its paper now.
  if (ecf.AguardandoResposta() || !ecf.PoucoPapel()) return false;
  ::funcoes::MensagemSistema(QStringLiteral("ECF ") + venda.devices.orbe->ModeloStr() +
                             QStringLiteral(" com pouco papel, por favor verifique."));
  venda.PMsgEcfTef->setText(QStringLiteral("Mensagem ECF: ECF COM POUCO PAPEL"));
  return true;
}

void AguardaECFEmLinha(TFVendaRiziza& venda, int tentativas) {
  vd::devices::OrbeECF& ecf = *venda.devices.orbe;
  // The printer is asked before the count is tested, so 3 allows four asks in all. The caller is
  // not told when the printer is still busy at the end.
  int falhas = 0;
  while (ecf.AguardandoResposta() && falhas < tentativas) ++falhas;
}

void FechaDocumentoAberto(TFVendaRiziza& venda) {
  vd::devices::OrbeECF& ecf = *venda.devices.orbe;
  try {
    // The state is read once, so at most one of the two closes is sent.
    const vd::devices::EstadoOrbe e = ecf.Estado();
    if (e == vd::devices::EstadoOrbe::Relatorio) ecf.FechaRelatorio();
    if (e == vd::devices::EstadoOrbe::NaoFiscal) ecf.FechaCupomVinculado();
  } catch (const std::exception&) {
  }
}

bool GuilhotinaDesligada() {
  bool numero = false;
  const int modo = vd::IniFile(vd::programFile(QStringLiteral("EcfSetup.ini")))
                       .readString(QStringLiteral("ECF"), QStringLiteral("AtivarGuilhotina"))
                       .trimmed()
                       .toInt(&numero);
  // "2" means no cut, while "True" or an empty value is no number and leaves the cutter in use.
  return numero && modo != 0 && modo != 1;
}

bool AcionaGuilhotina(TFVendaRiziza& venda) {
  const bool virtualNaoFiscal = venda.devices.orbe->propriedades.ecfVirtual;
  // A cut that the settings rule out counts as success.
  if (!virtualNaoFiscal && GuilhotinaDesligada()) return true;
  try {
    // The argument asks for a partial cut: "0" gives true, "1" gives false and so a full cut.
    venda.devices.orbe->CortaPapel(virtualNaoFiscal || !ligado(QStringLiteral("AtivarGuilhotina")));
    return true;
  } catch (const vd::devices::FiscalPrinterError&) {
    // The input stays released after a refusal; a caller that needs it blocked must block it
    // again.
    vd::inputGate().unblock();
    return false;
  }
}

void AvancaFiscNET(TFVendaRiziza& venda) {
  vd::devices::OrbeECF& ecf = *venda.devices.orbe;
  if (!ecf.FiscNET()) return;
  ecf.PulaLinhas(venda.ws.LinhasEntreCupons);
  ecf.SetLinhasEntreCupons(venda.ws.LinhasEntreCupons);
}

bool DarumaMFD(TFVendaRiziza& venda) {
  const QString modelo = venda.devices.orbe->ModeloStr();
  return modelo == u"Daruma FS-600 MFD" || modelo == u"Daruma MFD";
}

void CancelaCupomECF(TFVendaRiziza& venda) {
  if (DarumaMFD(venda))
    venda.devices.orbe->EnviaComando(vd::devices::comandoCancelaCupomDaruma(), 100);
  else
    venda.devices.orbe->CancelaCupom();
}

bool AguardaChequeECF(TFVendaRiziza& venda) {
  // A cheque already in place raises no question, and the rounds have no limit.
  while (!venda.devices.orbe->ChequePronto())
    if (::funcoes::CaixaDialogo(QStringLiteral("Favor inserir o cheque e pressionar OK"), vd::MsgDlgType::Confirmation,
                                {vd::MsgDlgBtn::OK, vd::MsgDlgBtn::Cancel}, 0, vd::mrOk) != vd::mrOk)
      return false;
  return true;
}

void ImprimeChequeECF(TFVendaRiziza& venda, const QString& banco, const QString& favorecido, const QString& cidade,
                      const QString& observacao, double valor, const QDate& data) {
  vd::devices::OrbeCHQ& cheque = *venda.devices.orbeChq;
  cheque.ECF = venda.devices.orbe.get();
  // The component is activated once and kept, so the fields below are overwritten for each cheque.
  // The wait for the paper is not done here but in AguardaChequeECF.
  if (!cheque.Ativo()) cheque.Ativar();
  cheque.Banco = banco;
  cheque.Valor = valor;
  cheque.Data = data;
  cheque.Favorecido = favorecido;
  cheque.Cidade = cidade;
  cheque.Observacao = observacao;
  cheque.ImprimeCheque();
}

}  // namespace riziza::UOrbeFuncoes
