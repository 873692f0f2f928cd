#pragma once
// The SAT component: the device maker's library bound at run time by its fifteen exported functions,
// a call number per exchange, the activation code asked of the program, and the CF-e the device
// returns for a sale or a cancellation read back into its model.
#include <functional>
#include <memory>
#include <stdexcept>

#include "nfe/document/sat/cfe.h"
#include "platform/core/plugin.h"

namespace vd::nfe {

class EOrbeSATErro : public std::runtime_error {
 public:
  explicit EOrbeSATErro(const QString& msg) : std::runtime_error(msg.toStdString()), msg_(msg) {}
  const QString& Message() const { return msg_; }

 private:
  QString msg_;
};

enum TOrbeSATModelo { satNenhum, satDinamico_cdecl, satDinamico_stdcall };

class TOrbeSAT;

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
  int NumeroSessao() const { return numeroSessao_; }

  bool Inicializado() const { return inicializado_; }
  void Inicializar();
  void DesInicializar();

  // Each takes a new call number and returns the device's reply as it came.
  QString AtivarSAT(int subComando, const QString& cnpj, int cUF);
  QString ConsultarSAT();
  QString ConsultarStatusOperacional();
  // A sale: the reply's code 06000 brings the CF-e, read into CFe; any other code raises its message.
  QString EnviarDadosVenda(const QString& dadosVenda);
  // A cancellation of the last sale: code 07000 brings the cancellation CF-e, kept in CFeCancXML.
  QString CancelarUltimaVenda(const QString& chave, const QString& dadosCancelamento);

  dfeCFe::TCFe CFe;
  QString CFeCancXML;

 private:
  QString chamar(const QString& operacao, const QList<QVariant>& argumentos);
  TOrbeSATModelo modelo_ = satNenhum;
  QString nomeDLL_;
  int numeroSessao_ = 0;
  bool inicializado_ = false;
  std::unique_ptr<TOrbeSATClass> driver_;
};

}  // namespace vd::nfe
