#pragma once
// A sale form on the Firebird template at the product field of a new sale, with the real recording:
// the fixture of the tests of the sale's recording, payments and close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>

#include "platform/ui/dialogscript.h"
#include "platform/ui/guard.h"
#include "platform/ui/keys.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"

namespace riziza::teste {

// A sale form on the Firebird template (or the local engine's tables), at the product field of a new sale of customer
// 000001, with a negotiation that takes the goods out of stock at the sale and a salesperson earning 5 %.
struct VendaGravada {
  Instalacao inst;
  std::shared_ptr<vd::DialogScript> dialogos =
      std::make_shared<vd::DialogScript>([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
  std::shared_ptr<vd::DialogHost> hostAnterior;
  std::unique_ptr<TFVendaRiziza> venda;

  explicit VendaGravada(Motor motor = Motor::Firebird) : inst(motor) { inicia(); }
  // On the installation of the given folder; one an earlier run left is opened as it is, without new rows.
  explicit VendaGravada(const QString& pasta) : inst(Motor::Firebird, pasta) { inicia(); }
  ~VendaGravada() {
    dialogos->verifyDone();
    vd::setDialogHost(hostAnterior);
  }

  void inicia() {
    if (!inst.existente()) semeia();
    venda = std::make_unique<TFVendaRiziza>();
    EXPECT_TRUE(venda->FormCreate());
    hostAnterior = vd::setDialogHost(dialogos);
    abreNoCampoProduto(*venda);
  }

  void semeia() {
    if (inst.motor == Motor::Local) inst.copiaTodasAsTabelasLocais();
    Database& db = inst.db();
    inst.parametro("4.18.381", "Não");
    db.exec(
        "UPDATE INF_CLIENTE SET CODIGORIZIZA = 'B', GRADE = 'False', VLRUNITARIO = 'False', VLRTOTAL = 'False', "
        "NEGOCIACAO = 'A VISTA', GERACOMISSAO = 'P'");
    db.exec("UPDATE PARAMP SET PAR_ALTERAQTDE = 'False', PAR_DESCVP = 'V', PAR_MARGEMSUP = 10, PAR_PEDREPRE = 'False'");
    db.exec("INSERT INTO NEGOCIA (NEG_DESCRICAO, NEG_BAIXA) VALUES ('A VISTA', 'V')");
    if (db.exec("UPDATE REPRESE SET REP_PORCENTAGEM = 5, REP_RATEIACOMISSAO = 'True' WHERE REP_CODIGO = '0001'") == 0)
      db.exec(
          "INSERT INTO REPRESE (REP_CODIGO, REP_NOME, REP_PORCENTAGEM, REP_RATEIACOMISSAO) VALUES ('0001', 'LIA', "
          "5, 'True')");
    db.exec("INSERT INTO CLASFIS (CFIS_CODIGO) VALUES ('01')");
    db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES ('000001', 'CONSUMIDOR')");
    produto("0000001", "7891000100103", "ARROZ 5KG", 21.90);
    produto("0000002", "7891000100202", "SANDUICHE", 12.00);
    produto("0000091", "0000091", "PAO", 0.50);
    produto("0000092", "0000092", "QUEIJO", 30.00);
    db.exec(
        "INSERT INTO PRISREF (REF_EMPRESA, REF_PRODUTO, REF_SEQUENCIA, REF_GRADE, REF_COR, REF_GRADEMP, REF_CORMP, "
        "REF_SUBITEM, REF_CONSUMO) VALUES ('01', '0000002', 1, '', '', '', '', '0000091', 2)");
    db.exec(
        "INSERT INTO PRISREF (REF_EMPRESA, REF_PRODUTO, REF_SEQUENCIA, REF_GRADE, REF_COR, REF_GRADEMP, REF_CORMP, "
        "REF_SUBITEM, REF_CONSUMO) VALUES ('01', '0000002', 2, '', '', '', '', '0000092', 0.1)");
  }

  void produto(const char* codigo, const char* barra, const char* nome, double vista) {
    inst.db().exec(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODIGOBARRA, PRO_DESCRICAO, PRO_NOMEREDUZIDO, "
        "PRO_VALORVISTA, PRO_TRATAGRADE, PRO_DEPTOFIS, PRO_LOCALIZACAO, PRO_CLASFISCAL, PRO_PESAVEL, PRO_INATIVO) "
        "VALUES ('01', :C, :B, :D, :D, :V, 'False', '01', 'A1', '01', 'False', 'False')",
        {{"C", codigo}, {"B", barra}, {"D", nome}, {"V", vista}});
  }

  // Types the code and a quantity and leaves the quantity, as the operator does.
  void vende(const QString& codigo) {
    // A dialog answered by a script leaves no window active: the operator is back at the sale form.
    if (!venda->isActiveWindow()) {
      venda->activateWindow();
      QApplication::processEvents();
    }
    venda->VPedvi_Produto->setFocus();
    venda->VPedvi_Produto->setText(codigo);
    venda->VPedvi_Qtde->setFocus();
    QApplication::processEvents();
  }

  // The payment form and amount confirmed with Enter in the amount field, as the operator does.
  void paga(const QString& forma, const QString& valor, const QString& tipo) {
    TFVendaRiziza& f = *venda;
    // As for an item: after a dialog the operator is back at the sale form, whose focus moves run again.
    if (!f.isActiveWindow()) {
      f.activateWindow();
      QApplication::processEvents();
    }
    if (f.VPedvv_Cobranca->findText(forma) < 0) f.VPedvv_Cobranca->addItem(forma);
    f.GroupBox3->show();
    f.VPedvv_Cobranca->setCurrentIndex(f.VPedvv_Cobranca->findText(forma));
    f.Pagamento->setText(tipo);
    f.VPedvv_Valor->setFocus();
    QApplication::processEvents();
    f.VPedvv_Valor->setText(valor);
    int tecla = vd::vk::Return;
    vd::runGuarded([&] { f.VPedvv_ValorKeyDown(tecla, Qt::NoModifier); });
    QApplication::processEvents();
  }

  std::vector<Row> linhas(const QString& sql) { return inst.db().select(sql, {{"P", venda->sale.NumeroPedido}}); }
  QStringList auditoria() {
    QStringList t;
    for (const Row& r : inst.db().select("SELECT LOG_OBSERVACAO FROM LOGOPERACAO WHERE LOG_EMPRESA = '01' ORDER BY "
                                         "LOG_CODIGO"))
      t << r.value("LOG_OBSERVACAO").toString();
    return t;
  }
};

inline double n(const Row& r, const char* c) {
  return r.value(c).toDouble();
}
inline QString s(const Row& r, const char* c) {
  return r.value(c).toString();
}

}  // namespace riziza::teste
