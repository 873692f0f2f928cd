#pragma once
// The SAT settings of a workstation, read from "ParamSAT.ini" in the program's folder (the device
// configuration program writes it): device and library, issuer, software house, receipt printing.
#include <QString>

namespace vd::nfe {

class TOrbeSAT;

enum TSATTipoComunicacao { tcLocal, tcMonitor };
enum TSATTipoImpressora { EscPos, Fortes };
enum TSATModeloImpressora { Epson, Bematech, Daruma, Diebold, Elgin, Outras };
enum TSATTipoImpressaoCFe { cfCompleto, cfResumido };

// "0" EscPos, "1" Fortes; "0" Epson, "1" Bematech; "0" cfCompleto, "1" cfResumido; any other text
// gives the first.
TSATTipoImpressora StrToTipoImpressora(const QString& s);
TSATModeloImpressora StrToModeloImpressora(const QString& s);
TSATTipoImpressaoCFe StrToTipoImpressaoCFe(const QString& s);

struct TOrbeSATExtratoMargem {
  int Topo = 2, Esquerda = 2, Fundo = 4, Direita = 2;
};

struct TSAT {
  TSATTipoComunicacao TipoComunicacao = tcLocal;
  int Modelo = 0;
  QString ArqLog;
  QString PathDLL = QStringLiteral("C:\\SAT\\");
  QString CodigoAtivacao;
  QString CodigoUF = QStringLiteral("35");
  int NumeroCaixa = 1;
  int Ambiente = 0;
  int PaginaDeCodigo = 0;
  QString Porta = QStringLiteral("COM1");
  bool UTF8 = false;
};

struct TEmitenteSAT {
  QString CNPJ, IE, IM;
  int RegTributario = 0, RegTribISSQN = 0, IndRatISSQN = 0;
};

struct TSwHSAT {
  // The software house's CNPJ sent with every sale: the file's [SwH] CNPJ, none built in (a sample number would
  // go out in real sales).
  QString CNPJ;
  QString Assinatura;
};

struct TImpressaoSAT {
  TSATTipoImpressora TipoImpressao = EscPos;
  TSATModeloImpressora ModeloImpressora = Epson;
  TSATTipoImpressaoCFe TipoImpressaoCFe = cfCompleto;
  QString PortaEscPos, PrintNameA4;
  bool Preview = false;
  bool Gaveta = false;
  TOrbeSATExtratoMargem Margem{1, 4, 20, 4};
};

class TParamSAT {
 public:
  TParamSAT();  // the file in the program's folder; nothing read yet
  QString NomeArquivoINIParams;
  TSAT SAT;
  TEmitenteSAT EmitenteSAT;
  TSwHSAT SwHSat;
  TImpressaoSAT ConfImpressao;
  // A missing file or key leaves the value as it was; so does a value that is not a number.
  void LerParametrosINI();
  // The same reading of the file this object names into the four parts given, each key's default the part's own
  // current value.
  void LerParametros(TSAT& sat, TEmitenteSAT& emitente, TImpressaoSAT& impressao, TSwHSAT& swh) const;
  // The settings of "ParamSAT.ini" beside the program (read into fresh parts, so a missing key takes the parts' own
  // defaults, whatever this object holds) poured into the component before it is initialised: the model, no log of
  // its own, the register, environment, software house, issuer, code page and the device's library. A property the
  // component refuses is raised again as a plain error with its message; those set before it stay set.
  void ConfigurarSAT(TOrbeSAT& sat) const;
};

}  // namespace vd::nfe
