#pragma once
#include <vector>

#include "platform/devices/sitef.h"

namespace vd::devices {

// A SiTef client of our own, which cannot run here: each transaction follows what a test scripted (menus to
// answer, fields to type, then approval with its voucher, decline, or the client giving up); with nothing
// scripted it approves at once, as a test host would, with a voucher that says it is emulated. Every transaction
// approved keeps its end (pending, confirmed, undone), and its pin pad the permanent message it shows. Its trace
// goes to `arquivoLog` (a bare file name: that file of the program folder; empty: no trace).
class EmulatedSiTef final : public ClienteSiTef {
 public:
  explicit EmulatedSiTef(QString arquivoLog = {}) : log_(std::move(arquivoLog)) {}

  struct Passo {
    enum class Tipo { Menu, Campo, Mensagem } tipo = Tipo::Mensagem;
    QString titulo;
    QStringList opcoes;                                       // Menu
    int tipoCampo = 0, minimo = 0, maximo = 0, operacao = 0;  // Campo
  };
  enum class Fim { Aprova, Recusa };
  struct Roteiro {
    std::vector<Passo> passos;
    Fim fim = Fim::Aprova;
    QString rede = QStringLiteral("REDE"), modalidade = QStringLiteral("CREDITO A VISTA");
    double saque = 0;
    QStringList comprovante{QStringLiteral("COMPROVANTE TEF"), QStringLiteral("CARTAO ************1234"),
                            QStringLiteral("TRANSACAO EMULADA - SEM VALOR")};
    QMap<QString, QString> informacoes;  // of the reply ("590", "591" for a phone top-up)
  };
  void roteiro(Roteiro r) { roteiros_.push_back(std::move(r)); }

  enum class Estado { Pendente, Confirmada, Desfeita };
  struct Transacao_ {
    RespostaTEF resposta;
    Estado estado = Estado::Pendente;
    QStringList respostas;  // what the dialogue answered, as the client took it
    QMap<QString, QString> requisicao;  // the information the owner added to the request
  };
  const std::vector<Transacao_>& transacoes() const { return transacoes_; }

  bool Inicializar(const QString& codigoLoja, const QString& endereco, const QString& terminal) override;
  bool Inicializado() const override { return inicializado_; }
  QString ErroInicializacao() const override { return erro_; }
  // Refused until the client is started (the pin pad is reached through it).
  bool DefineMensagemPermanentePinPad(const QString& mensagem) override;
  QString Descricao() const override;
  std::optional<RespostaTEF> Transacao(int funcao, double valor, const QString& documento, const QDate& data,
                                       DialogoTEF& dialogo) override;
  void Confirma(const RespostaTEF& r) override;
  void Desfaz(const RespostaTEF& r) override;
  bool recusaInicializar = false;  // the SiTef server never answers
  int falhasInicializar = 0;       // it does not answer the next calls
  // What the pin pad's display shows while idle.
  QString visorPinPad() const { return pinPad_; }

 private:
  QString arquivoLog() const;
  void registra(const QString& linha);
  Transacao_* acha(const RespostaTEF& r);
  QString log_;
  bool inicializado_ = false;
  QString erro_, pinPad_;
  int proximoNsu_ = 1;
  std::vector<Roteiro> roteiros_;
  std::vector<Transacao_> transacoes_;
};

}  // namespace vd::devices
