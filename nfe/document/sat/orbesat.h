#pragma once
// The SAT component: the device maker's library bound at run time by its fifteen exported functions,
// a call number per exchange, the activation code asked of the program, and the CF-e the device
// returns for a sale or a cancellation read back into its model.
#include <functional>
#include <memory>

#include "nfe/document/sat/cfe.h"
#include "nfe/document/sat/cfecanc.h"
#include "nfe/document/sat/orbesatconfig.h"
#include "nfe/document/sat/orbesaterro.h"
#include "platform/core/plugin.h"

namespace vd::nfe {

enum TOrbeSATModelo { satNenhum, satDinamico_cdecl, satDinamico_stdcall };

class TOrbeSAT;

// The device's network settings, as ConfigurarInterfaceDeRede sends them.
enum TTipoInterface { infETHE, infWIFI };
enum TSegSemFio { segNONE, segWEP, segWPA_PERSONAL, segWPA_ENTERPRISE };
enum TTipoLan { lanDHCP, lanPPPoE, lanIPFIX };
struct TRede {
  TTipoInterface tipoInter = infETHE;
  QString SSID;
  TSegSemFio seg = segNONE;
  QString codigo;
  TTipoLan tipoLan = lanDHCP;
  QString lanIP, lanMask, lanGW, lanDNS1, lanDNS2;
  QString usuario, senha;
  int proxy = 0;
  QString proxy_ip;
  int proxy_porta = 0;
  QString proxy_user, proxy_senha;
  // The configuration text ("<config>...</config>"): the Wi-Fi, fixed-address, PPPoE and proxy
  // elements only where they apply.
  QString GerarXML() const;
};

// What ConsultarStatusOperacional reports.
struct TOrbeSATStatus {
  QString NSERIE, TIPO_LAN, LAN_IP, LAN_MASK, LAN_GW, LAN_DNS_1, LAN_DNS_2, STATUS_LAN, VER_SB, VER_LAYOUT, ULTIMO_CFe,
      CERT_VENCIMENTO;
  int ESTADO_OPERACAO = 0;  // 0 unblocked; 1-4 blocked (by the authority, the taxpayer, itself, for data)
};

// The driver: the base one names every operation and refuses it; the dynamic ones call the library.
class TOrbeSATClass {
 public:
  explicit TOrbeSATClass(TOrbeSAT& owner, QString modelo = QStringLiteral("Não Definido"))
      : owner_(owner), modelo_(std::move(modelo)) {}
  virtual ~TOrbeSATClass() = default;
  QString GetModeloStr() const { return modelo_; }
  virtual void Inicializar() { ErroAbstract(u"Inicializar"_qs); }
  virtual void DesInicializar() {}
  // The device operation of that name with its arguments as the published interface has them.
  virtual QString Chamar(const QString& operacao, const QList<QVariant>& argumentos);

 protected:
  [[noreturn]] void ErroAbstract(const QString& operacao) const;
  TOrbeSAT& owner_;

 private:
  QString modelo_;
};

class TOrbeSAT {
 public:
  TOrbeSAT();
  ~TOrbeSAT();

  TOrbeSATModelo Modelo() const { return modelo_; }
  void SetModelo(TOrbeSATModelo m);
  QString NomeDLL() const { return nomeDLL_; }
  void SetNomeDLL(const QString& caminho);
  QString ModeloStr() const { return driver_->GetModeloStr(); }

  std::function<QString()> OnGetcodigoDeAtivacao;
  QString GetcodigoDeAtivacao() const { return OnGetcodigoDeAtivacao ? OnGetcodigoDeAtivacao() : QString(); }
  // The program's signature (signAC) for the documents the component writes when they carry none.
  std::function<QString()> OnGetsignAC;
  QString GetsignAC() const { return OnGetsignAC ? OnGetsignAC() : QString(); }
  int NumeroSessao() const { return numeroSessao_; }

  // Each exchange draws a new call number; the program may put its own in its place (the device
  // refuses a number it has already seen).
  std::function<void(int& numeroSessao)> OnGetNumeroSessao;
  // The device's reply to these operations as it came, before the component looks at it; a handler
  // may replace it. The data events get what was sent (for ConsultarNumeroSessao, the number asked).
  using TOrbeSATEvento = std::function<void(QString& retorno)>;
  using TOrbeSATEventoDados = std::function<void(const QString& dados, QString& retorno)>;
  TOrbeSATEventoDados OnEnviarDadosVenda, OnCancelarUltimaVenda, OnConsultarNumeroSessao;
  TOrbeSATEvento OnConsultaStatusOperacional, OnExtrairLogs, OnConsultarSAT;

  // One line per exchange (the operation, its call number and the device's code and message; never
  // what was sent, which carries codes, passwords and customers' documents) and one per error, "ERRO: "
  // and its text. The handler sees each line first; unless it sets `tratado`, the line is appended to
  // ArqLOG (a Windows path is mapped; relative to the program folder) when one is named.
  std::function<void(const QString& linha, bool& tratado)> OnGravarLog;
  QString ArqLOG;
  void GravarLog(const QString& linha);

  TOrbeSATConfig Config;
  TOrbeSATConfigArquivos ConfigArquivos;

  bool Inicializado() const { return inicializado_; }
  // The device's last reply as it came ("|"-separated fields); empty after Inicializar until the first exchange.
  QString Resposta() const { return resposta_; }
  void Inicializar();
  void DesInicializar();

  // Each takes a new call number and returns the device's reply as it came.
  QString AtivarSAT(int subComando, const QString& cnpj, int cUF);
  QString ConsultarSAT();
  QString ConsultarStatusOperacional();
  // A sale: the reply's code 06000 brings the CF-e, read into CFe; any other code raises its message.
  // With ConfigArquivos.SalvarCFe the CF-e is kept in its file; with SalvarEnvio, the data sent. The
  // device has recorded the sale whatever becomes of the files: a file that cannot be written is
  // logged as an error, the sale stands.
  QString EnviarDadosVenda(const QString& dadosVenda);
  // A cancellation of the last sale: code 07000 brings the cancellation CF-e, read into CFeCanc;
  // any other code raises its message. Files as for the sale, with SalvarCFeCanc.
  QString CancelarUltimaVenda(const QString& chave, const QString& dadosCancelamento);
  // The same with the request written from CFeCanc (its chCanc, ide and dest as the program set them;
  // an empty CNPJ, register number or signature of the program taken from Config and OnGetsignAC).
  QString CancelarUltimaVenda();

  // The other device operations; each returns the reply as it came and raises the device's code and
  // message when it is not the operation's success code.
  QString AssociarAssinatura(const QString& cnpjValor, const QString& assinaturaCNPJs);
  QString AtualizarSoftwareSAT();
  QString BloquearSAT();
  QString DesbloquearSAT();
  QString ComunicarCertificadoICPBRASIL(const QString& certificado);
  // The network settings of Rede.
  QString ConfigurarInterfaceDeRede();
  QString ConsultarNumeroSessao(int numero);
  // The device's log, decoded.
  QString ExtrairLogs();
  // A sale the device signs and sends for a test only; its CF-e is read into CFe.
  QString TesteFimAFim(const QString& dadosVenda);
  // An empty code sends the one the program gives; the new code goes twice (the confirmation).
  QString TrocarCodigoDeAtivacao(const QString& codigo, int opcao, const QString& novoCodigo);

  dfeCFe::TCFe CFe;
  dfeCFeCanc::TCFeCanc CFeCanc;
  TRede Rede;
  TOrbeSATStatus Status;

 private:
  QString chamar(const QString& operacao, const QList<QVariant>& argumentos);
  void avisar(const QString& operacao, const QList<QVariant>& argumentos, QString& resposta);
  // A document file written, or the reason it was not logged.
  void salvar(const std::function<QString()>& arquivo, const QString& xml);
  // The call, refused with the device's code and message unless its code is `sucesso`.
  // The reply; its fields in `campos` when asked.
  QString chamarComSucesso(const QString& operacao, const QList<QVariant>& argumentos, const QString& sucesso,
                           QStringList* campos = nullptr);
  TOrbeSATModelo modelo_ = satNenhum;
  QString nomeDLL_;
  QString resposta_;
  int numeroSessao_ = 0;
  bool inicializado_ = false;
  std::unique_ptr<TOrbeSATClass> driver_;
};

}  // namespace vd::nfe
