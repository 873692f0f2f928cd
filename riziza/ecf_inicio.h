#pragma once
// Start-up of the "ORBE" fiscal printer: the workstation's settings of "EcfSetup.ini" read into the sale form
// and its Orbe components, and the activation of the printer and its drawer before the first sale.
#include <QString>
#include <QStringList>

namespace riziza {

class TFVendaRiziza;

// The card manager client's settings of a workstation whose manager is "SiTEF".
struct ConfiguracaoSiTef {
  bool AutoAtivarGP = false, MultiplosCartoes = false, AutoEfetuarPagamento = false, AutoFinalizarCupom = false;
  int EsperaSleep = 0, EsperaSTS = 0;
  QString CodigoLoja, EnderecoSiTef, Terminal;
};

// What "EcfSetup.ini" gives the sale form. A key that is missing keeps what the field held.
struct ConfiguracaoOrbe {
  int ModeloECF = 0;  // ordinal of the component's printer model; 17 the virtual non-fiscal printer
  QString PortaECF;
  int TimeOutECF = 0, IntervaloAposComando = 0, LinhasEntreCupons = 0;
  bool ArredondaPorQtd = false, AtivarGuilhotina = false, HabilitaLog = false, MsgPoucoPapel = false;
  int CodigoGerencial = 0, CodNaoFiscal = 0;
  bool TrataArredondamentoItem = false, ArredondaItemECF = false;
  QString PastaRespostaTefDialOrbe;  // the card flag and the other manager's folder are the station's own
  bool RecargaCelular = false;
  bool AbreGaveta = false, GavetaSinalInvertido = false;
  int ModeloGaveta = 0;  // 0 none, 1 serial Menno, 2 serial Gerbo, 3 through the fiscal printer, 4 common printer
  QString PortaGavetaOrbe;
  QString TipoGP, MsgPadraoPINPAD;
  QString SenhaSupervisorTEF;  // plain; held in memory only, never written or shown
  bool TEF_SAT_NFCe = false;
  QString CaminhoImpressoraNaoFiscalTEF;
  int ColunasECFNaoFiscal = 0, LinhasEntreCupomECFNaoFiscal = 0;
  ConfiguracaoSiTef sitef;       // the sale form's card component
  ConfiguracaoSiTef sitefCaixa;  // the cash-movement screen's card component
};

namespace UOrbeFuncoes {

// Starts the configuration program "EcfSetup.exe" of the program folder with "1" and waits for it; false, after
// telling the operator, when it is not there.
bool ExecutaConfigurador();

// Reads "EcfSetup.ini" for one section ("ECF", "TEF" or "RECTEF") into the form's settings and components.
// A missing file or printer model starts the configuration program and waits for it; a model still missing
// when that program cannot be found abandons the caller silently.
void LeConfiguracaoECF(TFVendaRiziza& v, const QString& secao);
// Makes the virtual non-fiscal printer the active printer, with the company's header.
void ConfiguraECFVirtual(TFVendaRiziza& v);
// Loads the settings ("ECF" then "TEF"); false, after telling the operator why, when a step failed.
bool IniciaOrbe(TFVendaRiziza& v);
// Activates the printer and sets up the drawer, as the operator's answers allow; false when the printer
// stays inactive. A card workstation whose printer fails three times ends the program.
bool AtivaECF(TFVendaRiziza& v);

}  // namespace UOrbeFuncoes
}  // namespace riziza
