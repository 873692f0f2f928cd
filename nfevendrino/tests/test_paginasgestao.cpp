// The management pages on the offscreen platform: the list searched through its controls with the selected
// invoice's details and the operations its status allows, the query at SEFAZ from its button, and the report
// page's tabs, totals and print.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "nfevendrino/paginaoperacoes.h"
#include "nfevendrino/paginarelatorio.h"
#include "nfevendrino/tests/sefaznfe.h"
#include "platform/ui/editmask.h"
#include "platform/ui/lookupdialog.h"

using namespace nfevendrino;
using fixtures::Chamada;
using sharedtest::u;

namespace {

class PaginasGestao : public nfetest::OperacaoSEFAZ {
 protected:
  void SetUp() override {
    OperacaoSEFAZ::SetUp();
    direito("4.32.02.007");
    direito("4.32.05.001");
    chaveI = notaAutorizada(u("000071"), 71, u("NF"), u("I"));
    chaveT = notaAutorizada(u("000072"), 72, u("NF"), u("T"));
    c->execSQL(
        u("UPDATE NFISCAL SET NF_CLICGC = '12345678901', NF_VALOR = 1500.25, NF_NATUREZA = '5102', "
          "NF_VLRICMS = 10 WHERE NF_NUMERO = '000072'"));
  }
  QString chaveI, chaveT;
};

TEST_F(PaginasGestao, TheListShowsTheSelectedInvoiceAndItsOperations) {
  PaginaOperacoes p(*emissor, nfe);
  EXPECT_TRUE(p.RDNumNFe->isChecked());
  EXPECT_FALSE(p.Btn_Cancelar->isEnabled());  // empty list
  EXPECT_FALSE(p.BtnExportar->isEnabled());
  p.RD_GERAL->click();
  EXPECT_TRUE(p.Edt_CodigoNFe->isHidden());
  p.Btn_Consultar->click();
  ASSERT_EQ(p.DBGrid2->rowCount(), 2);
  // The list moves to its last row: the transmitted invoice.
  EXPECT_EQ(p.NumeroSelecionado(), u("000072"));
  EXPECT_EQ(p.PCodigoNFe->text(), u("72"));
  EXPECT_EQ(p.MChaveAcesso->toPlainText(), chaveT);
  EXPECT_EQ(p.LblCNPJCPF->text(), u("CPF"));
  EXPECT_EQ(p.PCNPJ->text(), u("123.456.789-01"));
  EXPECT_EQ(p.PValor->text(), u("1.500,25"));
  EXPECT_EQ(p.PStatus->text(), u("Transmitida"));
  EXPECT_FALSE(p.Btn_Cancelar->isEnabled());
  EXPECT_TRUE(p.Btn_ConsNFe->isEnabled());
  EXPECT_FALSE(p.Btn_ConsultarPorChave->isEnabled());
  EXPECT_FALSE(p.Btn_EnviarDPEC->isEnabled());
  p.DBGrid2->setCurrentCell(0, 0);
  EXPECT_EQ(p.PStatus->text(), u("Impressa"));
  EXPECT_TRUE(p.Btn_Cancelar->isEnabled() && p.BtnReimpressao->isEnabled() && p.BtnEmail->isEnabled());

  // The cancellation button hands the selected invoice to its screen; the list is read again afterwards.
  QString cancelada;
  p.aoCancelar = [&](const QString& numero) {
    cancelada = numero;
    c->execSQL(u("UPDATE NFISCAL SET NF_STATUSNFE = 'C' WHERE NF_NUMERO = :N"), {{"N", numero}});
  };
  p.Btn_Cancelar->click();
  EXPECT_EQ(cancelada, u("000071"));
  EXPECT_EQ(p.PStatus->text(), u("Cancelada"));
  EXPECT_FALSE(p.Btn_Cancelar->isEnabled());

  // The search by code through its edit.
  p.RDNumNFe->click();
  EXPECT_TRUE(p.Edt_ChaveAcesso->isHidden());
  p.Edt_CodigoNFe->setText(u("71"));
  p.Btn_Consultar->click();
  ASSERT_EQ(p.DBGrid2->rowCount(), 1);
  EXPECT_EQ(p.NumeroSelecionado(), u("000071"));
}

// Each search option shows its own input with its label and puts the focus there (the code's edit only in the
// management mode); leaving an input by the keyboard moves on to "Buscar", a click elsewhere does not; a search
// by dates ends on "Buscar" and leaves the issuer folder made, the component's folders in it.
TEST_F(PaginasGestao, EachSearchOptionShowsItsInputAndLabelAndLeadsToTheSearch) {
  PaginaOperacoes p(*emissor, nfe);
  p.show();
  p.activateWindow();
  QApplication::processEvents();
  const auto rotulos = [&p] {
    QStringList r;
    for (QLabel* l : {p.LblDataInicial, p.LblDataFinal, p.LblCodigoNFe, p.LblStatusNFe, p.LblChaveAcesso, p.LblCnpj,
                      p.LblRazSocial})
      if (!l->isHidden()) r << l->text();
    return r.join(u'|');
  };
  const struct {
    QRadioButton* opcao;
    const char* rotulos;
    QWidget* entrada;
  } casos[] = {
      {p.RDData, "Período Inicial|Período Final", p.Edt_DataEmissao},
      {p.RDStatus, "Status NFe", p.CB_StatusNFe},
      {p.RDChaveAcesso, "Chave de Acesso", p.Edt_ChaveAcesso},
      {p.RD_GERAL, "", nullptr},
      {p.RDCnpj, "CNPJ", p.EdtCnpj},
      {p.RdRazSocial, "Razão Social", p.EdtRazSocial},
      {p.RDNumNFe, "Código NFe", p.Edt_CodigoNFe},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.rotulos);
    p.Btn_Consultar->setFocus();
    caso.opcao->click();
    EXPECT_EQ(rotulos(), u(caso.rotulos));
    EXPECT_EQ(QApplication::focusWidget(), caso.entrada ? caso.entrada : p.Btn_Consultar);
  }
  // An issuing run keeps its focus when the code's option is chosen.
  emissor->argumentos.NumeroNota = u("000071");
  p.Btn_Consultar->setFocus();
  p.RDNumNFe->click();
  EXPECT_EQ(QApplication::focusWidget(), p.Btn_Consultar);
  emissor->argumentos.NumeroNota.clear();

  // Shift+Tab would go back to the options; leaving the input goes on to the search instead.
  p.RDCnpj->click();
  QKeyEvent voltaTab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
  QCoreApplication::sendEvent(p.EdtCnpj, &voltaTab);
  EXPECT_EQ(QApplication::focusWidget(), p.Btn_Consultar);
  p.RDCnpj->click();
  p.DBGrid2->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(QApplication::focusWidget(), p.DBGrid2);

  p.RDData->click();
  p.Edt_DataEmissao->setText(u("01/12/2026"));
  p.Edt_DataAutorizacao->setText(u("31/12/2026"));
  p.Btn_Consultar->click();
  EXPECT_EQ(p.DBGrid2->rowCount(), 2);
  EXPECT_EQ(QApplication::focusWidget(), p.Btn_Consultar);
  EXPECT_EQ(nfe.Configuracoes().Arquivos().PathInu, pasta.filePath(u("Arquivos Emissor NFe/PathInu")));
  EXPECT_EQ(nfe.Configuracoes().Arquivos().PathNFe, pasta.filePath(u("Arquivos Emissor NFe/XMLs")));
}

TEST_F(PaginasGestao, TheQueryButtonPutsTheListedStatusRight) {
  sefaz->roteiro(u("consSitNFe"), {[k = chaveT](const Chamada&) {
                   return nfetest::situacao(100, u("Autorizado o uso da NF-e"), k, {});
                 }});
  PaginaOperacoes p(*emissor, nfe);
  p.RD_GERAL->click();
  p.Btn_Consultar->click();
  ASSERT_EQ(p.NumeroSelecionado(), u("000072"));
  {
    sharedtest::ScriptedDialogs s;
    s->expect(u("VENDRINO"), u("Deseja Consultar a Nota Fiscal Eletrônica?")).answer(vd::MsgDlgBtn::Yes);
    s->expect(u("VENDRINO"), u("Autorizado o uso da NF-e")).answer(vd::MsgDlgBtn::OK);
    s->expect(u("VENDRINO"), u("Deseja Visualizar o Retorno?")).answer(vd::MsgDlgBtn::No);
    s->expect(u("VENDRINO"), std::nullopt).answer(vd::MsgDlgBtn::Yes);
    p.Btn_ConsNFe->click();
  }
  EXPECT_EQ(p.NumeroSelecionado(), u("000072"));
  EXPECT_EQ(p.PStatus->text(), u("Impressa"));
  EXPECT_TRUE(p.Btn_Cancelar->isEnabled());
}

TEST_F(PaginasGestao, TheReportPageShowsTheTabsTotalsAndPrints) {
  PaginaRelatorio p(*emissor);
  EXPECT_TRUE(p.RdTodos->isChecked());
  EXPECT_TRUE(p.Edt_Cfop->isHidden());
  p.Rd_CFOP->click();
  EXPECT_EQ(p.GR_Filtros->title(), u("Filtro: CFOP"));
  EXPECT_FALSE(p.Edt_Cfop->isHidden());
  p.RdTodos->click();
  p.Edt_DataInicial->setMaskedText(u("01/12/2026"));
  p.Edt_DataFinal->setMaskedText(u("31/12/2026"));
  p.CBDigitacao->setChecked(false);
  p.BitBtn1->click();
  EXPECT_FALSE(p.PageControl3->isTabVisible(0));
  EXPECT_TRUE(p.PageControl3->isTabVisible(2));
  EXPECT_TRUE(p.PageControl3->isTabVisible(int(p.AbaAtual())));
  EXPECT_EQ(p.Totais.value(1)->text(), u("0,00"));
  p.PageControl3->setCurrentIndex(int(AbaGerencial::Impressa));
  EXPECT_EQ(p.Totais.value(11)->text(), u("0,00"));

  // Back to every status: the transmitted invoice is in the first tab with its totals.
  p.CBDigitacao->setChecked(true);
  p.BitBtn1->click();
  p.PageControl3->setCurrentIndex(int(AbaGerencial::Digitacao));
  EXPECT_EQ(p.Totais.value(11)->text(), u("1.500,25"));
  EXPECT_EQ(p.Totais.value(1)->text(), u("10,00"));

  QStringList textos;
  p.mostra = [&](const vd::report::PreparedReport& r) { textos = r.texts(); };
  p.BTNImprimir->click();
  EXPECT_TRUE(textos.contains(u("Status..: AGUARDANDO TRANSMISSÃO")));
  EXPECT_TRUE(textos.contains(u("Relatório de NF-e Emitidas no Período")));
}

TEST_F(PaginasGestao, TheReportPageRefusesAnUnknownCustomerOrCFOP) {
  PaginaRelatorio p(*emissor);
  p.Rd_Cliente->click();
  p.Edt_CodCliente->setText(u("77"));
  {
    sharedtest::ScriptedDialogs s;
    aviso(s, u("Atenção! \rCliente não localizado, verifique!"));
    emit p.Edt_CodCliente->editingFinished();
  }
  EXPECT_EQ(p.Edt_CodCliente->text(), u("000077"));
  p.Rd_CFOP->click();
  p.Edt_Cfop->setMaskedText(u("5.405"));
  sharedtest::ScriptedDialogs s;
  aviso(s, u("Atenção! \rCFOP não localizada, verifique!"));
  emit p.Edt_Cfop->editingFinished();
}

// The lookups of the report's filters, opened by F2 in their edits: the customer found by each filter field (a
// name with an apostrophe included, a code filled to six digits) and handed back with its name; the CFOP found
// by the nearest description and handed back also through the close box.
TEST_F(PaginasGestao, TheFilterLookupsFillTheCustomerAndTheCFOP) {
  for (const char* sql :
       {"INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_CGCCPF, CLI_CIDADE) VALUES ('000042', 'ZECA DAS COUVES', "
        "'12345678000100', 'SAO PAULO')",
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_CGCCPF, CLI_CIDADE) VALUES ('000007', 'ANA D''ARC', "
        "'98765432100', 'CAMPINAS')",
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_CGCCPF, CLI_CIDADE) VALUES ('000420', 'BRUNO', "
        "'12399999000100', 'SAO PAULO')",
        "INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO) VALUES ('1102', 'COMPRA')",
        "INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO) VALUES ('5405', 'VENDA ST')",
        "INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO) VALUES ('5102', 'VENDA MERCADORIA')"})
    c->execSQL(u(sql));
  const auto codigos = [](vd::LookupDialog& d) {
    QStringList r;
    for (int i = 0; i < d.grid()->model()->rowCount(); ++i)
      r << d.grid()->model()->index(i, 0).data().toString().trimmed();
    return r;
  };
  const auto f2 = [](QWidget* w) {
    QKeyEvent k(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &k);
  };
  PaginaRelatorio p(*emissor);
  p.Rd_Cliente->click();
  EXPECT_TRUE(p.BtnConsultaCliente->isVisibleTo(&p));
  EXPECT_FALSE(p.BtnConsultaCfop->isVisibleTo(&p));
  {
    sharedtest::ScriptedDialogs s;
    s->expect(u("VENDRINO - Nota Fiscal Eletrônica - Consulta de Cliente"), std::nullopt).act([&](QDialog& dlg) {
      auto& d = static_cast<vd::LookupDialog&>(dlg);
      EXPECT_EQ(codigos(d), QStringList({u("000007"), u("000420"), u("000042")}));  // all, by name
      const struct {
        const char* opcao;
        const char* edit;
        const char* texto;
        QStringList achados;
      } casos[] = {
          {"VRazao", "Nome", "ana d'", {u("000007")}},
          {"VCGC", "Edt_CNPJCPF", "123", {u("000042"), u("000420")}},
          {"VCidade", "Edt_Cidade", "SAO PAULO", {u("000042"), u("000420")}},
          {"VCodigo", "Edt_Codigo", "42", {u("000042")}},
      };
      for (const auto& caso : casos) {
        SCOPED_TRACE(caso.opcao);
        d.findChild<QRadioButton*>(u(caso.opcao))->click();
        QLineEdit* e = d.edit(u(caso.edit));
        ASSERT_TRUE(e);
        e->setText(u(caso.texto));
        emit e->editingFinished();
        EXPECT_EQ(codigos(d), caso.achados);
      }
      EXPECT_EQ(d.edit(u("Edt_Codigo"))->text(), u("000042"));
      d.findChild<QPushButton*>(u("sair"))->click();
    });
    f2(p.Edt_CodCliente);
  }
  EXPECT_EQ(p.Edt_CodCliente->text(), u("000042"));
  EXPECT_EQ(p.Edt_DescricaoCliente->text(), u("ZECA DAS COUVES"));

  p.Rd_CFOP->click();
  EXPECT_TRUE(p.BtnConsultaCfop->isVisibleTo(&p));
  const struct {
    const char* texto;
    bool caixaFechar;
    const char* cfop;
  } naturezas[] = {{"VENDA M", false, "5.102"}, {"VENDA N", true, "5.405"}, {"", false, "1.102"}};
  for (const auto& caso : naturezas) {
    SCOPED_TRACE(caso.texto);
    sharedtest::ScriptedDialogs s;
    s->expect(u("[0314] VENDRINO - Consulta de Natureza de Operação"), std::nullopt).act([&](QDialog& dlg) {
      auto& d = static_cast<vd::LookupDialog&>(dlg);
      d.edit(u("Descricao"))->setText(u(caso.texto));
      if (caso.caixaFechar)
        d.reject();
      else
        d.findChild<QPushButton*>(u("sair"))->click();
    });
    f2(p.Edt_Cfop);
    EXPECT_EQ(p.Edt_Cfop->maskedText(), u(caso.cfop));
  }
}

}  // namespace
