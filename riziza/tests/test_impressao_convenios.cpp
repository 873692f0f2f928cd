// The pharmacy-agreement voucher printer: the Orbe component on the virtual non-fiscal printer with the company's
// header, the voucher in its copies, the feed and the cut, and the operator's retry after a printer failure.
#include <gtest/gtest.h>

#include "platform/core/inifile.h"
#include "platform/devices/orbeecf.h"
#include "platform/ui/inputgate.h"
#include "riziza/impressao_convenios.h"
#include "riziza/tests/vendafiscal.h"

namespace riziza::teste {
namespace {

using vd::devices::EmulatedOrbeECF;

const QString kPergunta = QStringLiteral(
    "Falha durante impressão do comprovante (printer refused LinhaRelatorioGerencial). Tentar novamente ?");

struct Convenios : VendaFiscal {
  Convenios() : VendaFiscal(QStringLiteral("ORBE")) {
    venda->estacao().ModeloImpressora = "SAT";
    inst.ajusta(
        "UPDATE EMPRESA SET EMP_DESCRICAO = 'Drogaria São João', EMP_CGC = '12345678000195', EMP_INSCRICAO = "
        "'111', EMP_INSCMUNICIPAL = '222', EMP_ENDERECO = 'Rua São José', EMP_NUMERO = '12', EMP_BAIRRO = "
        "'Centro', EMP_CIDADE = 'São Paulo', EMP_ESTADO = 'SP', EMP_CEP = '01001000' WHERE EMP_CODIGO = '01'");
  }
  EmulatedOrbeECF& orbe() { return dynamic_cast<EmulatedOrbeECF&>(*venda->devices.orbe); }
  // A printer set up as the voucher routines set it: the sale form's components, the receipt printer's port.
  std::unique_ptr<TImpressaoConveniosFarmacia> impressora(const QStringList& comprovante) {
    auto p = std::make_unique<TImpressaoConveniosFarmacia>(inst.db());
    p->SetECF(venda->devices.orbe.get());
    p->SetECFVirtual(venda->devices.orbeVirtual.get());
    p->SetPorta(inst.arquivo("recibos.txt"));
    p->SetEmpresa("01");
    p->SetVias(2);
    p->SetLinhasEmBranco(2);
    p->Comprovante = comprovante;
    return p;
  }
  // The printed documents from the one after `coo`, each as its lines.
  std::vector<QStringList> documentosApos(int coo) const {
    std::vector<QStringList> r;
    for (int n = coo + 1; n <= ecf->counters().coo; ++n) r.push_back(ecf->journalLines(n));
    return r;
  }
};

bool contemNaOrdem(const QStringList& linhas, const QStringList& procuradas) {
  int i = 0;
  for (const QString& l : linhas)
    if (i < procuradas.size() && l.contains(procuradas[i])) ++i;
  return i == procuradas.size();
}

// Two copies and two blank lines: the voucher is printed twice, each copy a report under the company's header,
// then the two blank lines are fed once and the paper is cut once, partially; the cut keys of the virtual printer
// are both the partial one, and the operator's keyboard is given back.
TEST(ImpressaoConvenios, CopiesThenBlankLinesThenOnePartialCut) {
  Convenios c;
  c.inst.escreve("orbeecf001.ini", "[Impressora]\r\nComando_Corta_Papel_Completo=#27,#105\r\n"
                                   "Comando_Corta_Papel_Parcial=#27,#109\r\n");
  auto p = c.impressora({"FARMACIA POPULAR", "AUTORIZACAO 123"});
  EXPECT_EQ(vd::IniFile(c.inst.arquivo("orbeecf001.ini")).readString("Impressora", "Comando_Corta_Papel_Completo"),
            "#27,#109");
  const int coo = c.ecf->counters().coo;
  c.orbe().log().clear();
  p->Imprimir();
  EXPECT_TRUE(p->ImpressaoConcluida());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  const QStringList chamadas = c.orbe().log().calls();
  const QString porta = c.inst.arquivo("recibos.txt");
  const int ativado = chamadas.indexOf(QString("Ativar(17,%1)").arg(porta));
  ASSERT_GE(ativado, 0) << chamadas.join('\n').toStdString();
  EXPECT_TRUE(chamadas.mid(0, ativado).contains(
      QString("Ativar(17,%1)").arg(c.inst.arquivo("ArquivoECFNaoFiscal.txt"))));
  const QStringList copia{"AbreRelatorioGerencial(0)", "LinhaRelatorioGerencial", "LinhaRelatorioGerencial",
                          "FechaRelatorio"};
  const QStringList avanco{"LinhaRelatorioGerencial", "LinhaRelatorioGerencial", "CortaPapel(parcial)"};
  EXPECT_EQ(chamadas.mid(ativado + 1), copia + copia + avanco);
  const auto docs = c.documentosApos(coo);
  ASSERT_GE(docs.size(), 2u);
  for (int via = 0; via < 2; ++via) {
    SCOPED_TRACE(via);
    EXPECT_TRUE(contemNaOrdem(docs[via], {"Drogaria Sao Joao", "Rua Sao Jose, 12 - Centro",
                                          "Sao Paulo - SP - 01001-000", "CNPJ: 12.345.678/0001-95 IE: 111 IM: 222",
                                          "FARMACIA POPULAR", "AUTORIZACAO 123"}))
        << docs[via].join('\n').toStdString();
  }
  EXPECT_FALSE(c.venda->devices.orbeVirtual->ExibeAvisoLegal);
  EXPECT_EQ(c.venda->devices.orbeVirtual->Colunas, 48);
}

// The address and city lines of the header follow which of the company's fields are filled; a company missing from
// the register leaves the header as it was and the voucher is printed all the same.
TEST(ImpressaoConvenios, HeaderFollowsTheCompanysAddress) {
  const struct {
    const char *nome, *empresa, *rua, *numero, *bairro, *cidade, *estado, *cep;
    QStringList cabecalho;
  } casos[] = {
      {"address and number, blank district", "01", "Rua São José", "12", "", "Campinas", "SP", "13015904",
       {"Drogaria Sao Joao", "Rua Sao Jose, 12", "Campinas - SP - 13015-904"}},
      {"address alone, as stored", "01", "Rua São José", "", "", "Campinas", "", "",
       {"Drogaria Sao Joao", "Rua São José", "Campinas"}},
      {"no address, city and state", "01", "", "", "", "Campinas", "SP", "", {"Drogaria Sao Joao", "Campinas - SP"}},
      {"company not registered", "77", "", "", "", "", "", "", {"CABECALHO ANTERIOR"}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    Convenios c;
    c.inst.ajusta("UPDATE EMPRESA SET EMP_ENDERECO = :R, EMP_NUMERO = :N, EMP_BAIRRO = :B, EMP_CIDADE = :C, "
                  "EMP_ESTADO = :E, EMP_CEP = :P WHERE EMP_CODIGO = '01'",
                  {{"R", k.rua}, {"N", k.numero}, {"B", k.bairro}, {"C", k.cidade}, {"E", k.estado}, {"P", k.cep}});
    c.venda->devices.orbeVirtual->Cabecalho = QStringList{"CABECALHO ANTERIOR"};
    auto p = c.impressora({"LINHA DO COMPROVANTE"});
    p->SetEmpresa(k.empresa);
    p->SetVias(1);
    const int coo = c.ecf->counters().coo;
    p->Imprimir();
    EXPECT_TRUE(p->ImpressaoConcluida());
    EXPECT_EQ(c.venda->devices.orbeVirtual->Cabecalho, k.cabecalho);
    const auto docs = c.documentosApos(coo);
    ASSERT_FALSE(docs.empty());
    EXPECT_TRUE(contemNaOrdem(docs[0], k.cabecalho + QStringList{"LINHA DO COMPROVANTE"}))
        << docs[0].join('\n').toStdString();
  }
}

// An empty voucher prints nothing, asks nothing and does not count as printed.
TEST(ImpressaoConvenios, EmptyVoucherPrintsNothing) {
  Convenios c;
  auto p = c.impressora({});
  const int coo = c.ecf->counters().coo;
  c.orbe().log().clear();
  p->Imprimir();
  EXPECT_FALSE(p->ImpressaoConcluida());
  EXPECT_TRUE(c.orbe().log().calls().isEmpty());
  EXPECT_EQ(c.ecf->counters().coo, coo);
  EXPECT_EQ(c.dialogos->dialogsSeen(), 0);
}

// A printer failure asks the operator, with the keyboard given back: Yes prints the whole voucher again, three
// seconds later, all copies; No ends the printing as concluded, three seconds later, with the printer's state
// corrected and the keyboard free.
TEST(ImpressaoConvenios, RetryQuestionAfterAPrinterFailure) {
  for (const bool tentaDeNovo : {true, false}) {
    SCOPED_TRACE(tentaDeNovo ? "Yes" : "No");
    Convenios c;
    auto p = c.impressora({"LINHA 1"});
    c.orbe().falhaEm("LinhaRelatorioGerencial");
    c.dialogos->expect(QStringLiteral("VENDRINO."), kPergunta)
        .icon(vd::MsgDlgType::Confirmation)
        .check([&](QDialog&) {
          EXPECT_FALSE(vd::inputGate().isBlocked());
          if (tentaDeNovo) c.orbe().limpaFalhas();
        })
        .answer(tentaDeNovo ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
    c.orbe().log().clear();
    c.inst.sono->pauses.clear();
    p->Imprimir();
    c.dialogos->verifyDone();
    EXPECT_TRUE(p->ImpressaoConcluida());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(c.inst.sono->pauses, std::vector<int>{3000});
    // Yes: both copies printed on the second attempt; No: nothing more, the state corrected without a reduction.
    EXPECT_EQ(c.orbe().log().count("FechaRelatorio"), tentaDeNovo ? 2 : 0);
    EXPECT_EQ(c.orbe().log().count("CortaPapel"), tentaDeNovo ? 1 : 0);
    EXPECT_EQ(c.orbe().log().calls().contains("CorrigeEstadoErro(False)"), !tentaDeNovo);
  }
}

}  // namespace
}  // namespace riziza::teste
