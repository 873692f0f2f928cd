#pragma once
// The Orbe TEF component over a SiTef card client: the component runs a card or cheque transaction through the
// client, which conducts its dialogue (menus, typed fields, messages) through the component's events, and asks
// its owner through further events to register the payment on the fiscal printer, to print each voucher and to
// report the printer's state. Every approved transaction stays pending until its vouchers are printed: then it
// is confirmed; a voucher the printer refuses, a payment it does not take, or an owner who gives up undoes it.
// No transaction is left without its confirmation or its undo.
//
// The client's trace ("CliSiTef.log" by default) tells each step of the dialogue; what the operator types in a
// field that carries card or password data is never written there, only its length.
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vd::devices {

enum class OperacaoECFTEF {
  AbreGerencial,
  FechaGerencial,
  PulaLinhas,
  SubTotalizaCupom,
  FechaCupom,
  FechaVinculado,
  CancelaCupom,
  ImprimePagamentos
};
enum class InfoECFTEF { SubTotal, EstadoECF, TotalAPagar };
enum class OperacaoMensagemTEF {
  OK,
  YesNo,
  ExibirMsgOperador,
  RemoverMsgOperador,
  ExibirMsgCliente,
  RemoverMsgCliente,
  DestaqueVia
};
enum class TipoRelatorioTEF { Gerencial, Vinculado };

// A reply of the card client for one approved transaction.
struct RespostaTEF {
  QString header = QStringLiteral("CRT");
  QString identificacao, rede, nsu, modalidade, indiceECF, coo;
  double total = 0, saque = 0;
  QStringList comprovante;
  // The reply's numbered pieces of information ("11" the transaction type; "590" and "591" a phone top-up's
  // text and amount).
  QMap<QString, QString> informacoes;
};

// The field types whose answers are card or password data.
bool CampoSensivelTEF(int tipoCampo);

// The dialogue a client conducts inside a transaction.
struct DialogoTEF {
  std::function<void(const QString& titulo, const QStringList& opcoes, int& item, bool& voltar)> menu;
  std::function<void(const QString& titulo, int minimo, int maximo, int tipoCampo, int operacao, QString& resposta,
                     bool& digitado, bool& voltar)>
      campo;
  std::function<void(const QString& mensagem)> mensagem;
  // Numbered pieces of information the owner added to the request before it went to the client.
  QMap<QString, QString> requisicao;
};

class ClienteSiTef {
 public:
  virtual ~ClienteSiTef() = default;
  virtual bool Inicializar(const QString& codigoLoja, const QString& endereco, const QString& terminal) = 0;
  virtual bool Inicializado() const = 0;
  // Why the last Inicializar failed, in the client's words.
  virtual QString ErroInicializacao() const { return {}; }
  // The message the pin pad shows while no transaction runs; false when the client cannot reach the pin pad.
  virtual bool DefineMensagemPermanentePinPad(const QString& mensagem) = 0;
  // What the operator must know of the client itself (a stand-in that charges nothing says so); empty otherwise.
  virtual QString Descricao() const { return {}; }
  // A card (funcao 0), cheque (1) or administrative (110: the client's own menus, a phone top-up among them)
  // transaction for the amount; the reply when approved, nothing when declined or given up in the dialogue.
  virtual std::optional<RespostaTEF> Transacao(int funcao, double valor, const QString& documento, const QDate& data,
                                               DialogoTEF& dialogo) = 0;
  virtual void Confirma(const RespostaTEF& r) = 0;
  virtual void Desfaz(const RespostaTEF& r) = 0;
};

class OrbeTEFD {
 public:
  explicit OrbeTEFD(std::shared_ptr<ClienteSiTef> cliente) : cliente_(std::move(cliente)) {}

  bool AutoEfetuarPagamento = false, AutoFinalizarCupom = false, MultiplosCartoes = false;
  QString CodigoLoja, EnderecoIP, NumeroTerminal;

  // Events (each optional): RetornoECF 1 tells the command succeeded, 0 that it failed.
  std::function<void(OperacaoECFTEF, int& retorno)> OnComandaECF;
  std::function<void(const QString& indiceECF, double valor, int& retorno)> OnComandaECFPagamento;
  std::function<void(const QString& coo, const QString& indiceECF, double valor, int& retorno)>
      OnComandaECFAbreVinculado;
  std::function<void(TipoRelatorioTEF, int via, const QStringList& imagem, int& retorno)> OnComandaECFImprimeVia;
  // The printer's state as the owner sees it: SubTotal still to pay ("0" once paid), EstadoECF one letter
  // ("L" free, "V" sale, "P" payment, "R" report, "N" non-fiscal, "O" any other), TotalAPagar the adjustment of
  // the document's subtotal when the component closes it by itself (this component leaves the subtotal and the
  // close to its owner, so it does not ask it).
  std::function<void(InfoECFTEF, QString& retorno)> OnInfoECF;
  std::function<void(OperacaoMensagemTEF, const QString& mensagem, int& modalResult)> OnExibeMsg;
  std::function<void(bool bloqueia)> OnBloqueiaMouseTeclado;
  std::function<void(const std::vector<RespostaTEF>&)> OnDepoisConfirmarTransacoes;
  std::function<void(const RespostaTEF&)> OnAntesCancelarTransacao;
  std::function<void(const std::vector<RespostaTEF>&)> OnDepoisCancelarTransacoes;
  // The request about to go to the client, by its header ("CRT" a card sale, "ADM" administrative): the owner may
  // add numbered pieces of information.
  std::function<void(const QString& cabecalho, QMap<QString, QString>& informacoes)> OnAntesFinalizarRequisicao;
  std::function<void(const QString& titulo, const QStringList& opcoes, int& item, bool& voltar)> OnExibeMenu;
  std::function<void(const QString& titulo, int minimo, int maximo, int tipoCampo, int operacao, QString& resposta,
                     bool& digitado, bool& voltar)>
      OnObtemCampo;

  bool Inicializar();
  bool Inicializado() const { return cliente_ && cliente_->Inicializado(); }
  bool DefineMensagemPermanentePinPad(const QString& mensagem) {
    return cliente_ && cliente_->DefineMensagemPermanentePinPad(mensagem);
  }
  // The client behind the component (another component of the workstation may share it).
  std::shared_ptr<ClienteSiTef> Cliente() const { return cliente_; }

  // One card or cheque payment of the coupon `coo`: the client's dialogue, then, with AutoEfetuarPagamento,
  // the payment on the printer (a printer that does not take it undoes the transaction). True when approved
  // and kept pending for its vouchers. A printer its owner tells in another state ("O") takes no card.
  bool Transacao(int funcao, const QString& indiceECF, double valor, const QString& coo, const QDate& data);
  // The reply of the last transaction approved.
  const RespostaTEF* RespostaAtual() const { return pendentes_.empty() ? nullptr : &pendentes_.back(); }
  const std::vector<RespostaTEF>& Pendentes() const { return pendentes_; }
  int QuantidadeTransacoesPendentes(const QString& coo) const;

  // The payment registered on the printer by the owner's event; false when it did not take it. A document its
  // owner tells paid (subtotal 0) is not paid again.
  bool ECFPagamento(const QString& indiceECF, double valor);
  // Closes the document, unless its owner tells something is still to be paid.
  bool FinalizarCupom();
  // Each pending transaction's voucher, twice (a linked voucher; on a printer failure the operator may try
  // again as a managerial report), then all confirmed; given up, all undone. True when confirmed.
  bool ImprimirTransacoesPendentes();
  // Undoes every pending transaction (the owner cancels the coupon on its events).
  void CancelarTransacoesPendentes();
  // The client's administrative functions (reprints, cancellations, reports), its menus answered through the
  // same events as a payment's. An approved reply's voucher is printed twice as a managerial report, then
  // confirmed; a print given up, or a reply without a voucher, undoes it. False when the client is not started
  // or nothing was approved. The payments pending for their vouchers are left as they are.
  bool ADM(const QDate& data);
  // The function code of the administrative functions, as the client knows it.
  static constexpr int kFuncaoAdministrativa = 110;

 private:
  bool comanda(OperacaoECFTEF op);
  // The owner's answer, empty without one.
  QString info(InfoECFTEF pergunta);
  // The owner's answer as an amount (comma or point decimals); nothing without a readable one.
  std::optional<double> valorInfo(InfoECFTEF pergunta);
  // The client's dialogue, wired to the events (the operator answers with the keyboard and mouse given back), and
  // the request's information the owner adds.
  DialogoTEF dialogo(const QString& cabecalho);
  // Undoes transactions no longer pending, with the owner's events around.
  void desfaz(const std::vector<RespostaTEF>& desfeitas);
  bool imprime(const RespostaTEF& r, TipoRelatorioTEF tipo);
  bool pergunta(const QString& texto);
  void bloqueia(bool b) {
    if (OnBloqueiaMouseTeclado) OnBloqueiaMouseTeclado(b);
  }
  std::shared_ptr<ClienteSiTef> cliente_;
  std::vector<RespostaTEF> pendentes_;
};

}  // namespace vd::devices
