#pragma once
// A sale form logged in on a test installation, at the product field of a new sale, with a recording
// that keeps what it was handed: the fixture of the item-entry tests.
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/devices/scale.h"
#include "riziza/gravacaovenda.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"

namespace riziza::teste {

// The recording as far as the item entry sees it: it keeps what it was handed and posts the rows the
// totals and the sale list read.
class GravacaoTeste final : public GravacaoVenda {
 public:
  explicit GravacaoTeste(Database& db) : db_(db) {}
  std::vector<ItemEntregue> itens;
  QStringList logs;
  int cabecalhos = 0;

  void GravarPedido(TFVendaRiziza& v) override;
  ItemGravado Edit1Enter(TFVendaRiziza& v, const ItemEntregue& i) override;
  void LogOperacao(TFVendaRiziza&, const QString& pedido, const QString& cliente, const QString& texto,
                   const QString& modulo) override;

 private:
  Database& db_;
};

struct Produto {
  const char* codigo;
  const char* barra;
  const char* descricao;
  const char* reduzido;
  double vista;
  const char* pesavel = "False";
  const char* inativo = "False";
  const char* deptofis = "01";
  const char* localizacao = "A1";
};

// A sale form logged in on an installation selling by bar code, at the product field of a new sale.
struct Venda {
  Instalacao inst;
  std::shared_ptr<vd::devices::EmulatedScale> balanca = std::make_shared<vd::devices::EmulatedScale>();
  std::shared_ptr<GravacaoTeste> gravacao;
  std::unique_ptr<TFVendaRiziza> venda;

  explicit Venda(Motor motor = Motor::Firebird, DeviceSet dispositivos = {});
  // A new sale form on the same installation and database, as the program started again finds them.
  void abre(DeviceSet dispositivos);
  void produto(const Produto& p);
  void semeiaProdutos();
  // Types the text into the product field and leaves it for the quantity, as the operator's Enter does.
  void entra(const QString& texto);
  QStringList linhas() const;
};

}  // namespace riziza::teste
