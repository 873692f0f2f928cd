#pragma once
// The cash register screen's side of a card exchange without a fiscal coupon (a receipt paid by card, a
// phone top-up): how the screen answers the card component's menus, fields, state questions, the request
// about to be sent and the confirmation (the component itself and its printer commands: caixa_cartao.h).
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace riziza {

// A request or a confirmed response of the card manager: its header ("CRT" card sale, "ADM" administrative)
// and its numbered pieces of information ("590", "591", "777-777").
struct MensagemTef {
  QString cabecalho;
  QMap<QString, QString> informacoes;
};

// The settings of EcfSetup.ini [TEF] the screen reads.
struct ConfiguracaoTefCaixa {
  QString senhaSupervisor;   // stored scrambled, held plain; never shown or logged
  bool homologacao = false;  // [TEF] Homologacao=1: requests carry the acquirer's test text
};
ConfiguracaoTefCaixa LeConfiguracaoTefCaixa();

class TefCaixa {
 public:
  explicit TefCaixa(ConfiguracaoTefCaixa cfg = LeConfiguracaoTefCaixa()) : cfg_(std::move(cfg)) {}

  // State of the exchange (set by the receipt and top-up before they start it).
  bool FalhaTEF = false;
  bool PagamentoRegistrado = false;
  double ValorRecarga = 0;
  QString DescricaoRecarga;
  QString CobrancaRecarga;
  bool RecargaEmAndamento = false;
  bool CobrancaRecargaSelecionada = false;

  // The SiTef client's menu: the option chosen (-1 none) and whether it asked to go back.
  struct EscolhaMenu {
    int indice = -1;
    bool voltar = false;
  };
  EscolhaMenu ExibeMenu(const QString& titulo, const QStringList& opcoes);
  // A field the SiTef client asks for (type 500: the supervisor code, typed masked).
  struct Campo {
    QString resposta;
    bool digitado = false;
    bool voltar = false;
  };
  // The request as the client makes it: its title, the answer's lengths (0: none), the field's kind and the input's
  // (0 text, 1 amount, 2 CMC7 line, 3 bar code).
  struct PedidoCampo {
    QString titulo;
    int minimo = 0, maximo = 0, tipo = 0, operacao = 0;
  };
  Campo ObtemCampo(const PedidoCampo& pedido, const QString& atual);
  // The request about to be sent: on a homologation workstation a card sale carries the acquirer's test text.
  void AntesFinalizarRequisicao(MensagemTef& requisicao) const;
  // The confirmed responses: the top-up's amount (information 591) and text (590).
  void DepoisConfirmarTransacoes(const std::vector<MensagemTef>& respostas);
  // The subtotal the component asks for: "0" once the payment is registered.
  QString SubtotalECF(double subtotalImpressora) const;

  // The operator's dialogs: the menu (chosen index, or -1 when cancelled; `voltar` when it asked to go back)
  // and the field (the text typed, nothing when cancelled). Tests answer them.
  std::function<EscolhaMenu(const QString& titulo, const QStringList& opcoes)> mostraMenu;
  std::function<Campo(const QString& titulo, bool mascarado, const QString& atual)> mostraCampo;

 private:
  ConfiguracaoTefCaixa cfg_;
};

}  // namespace riziza
