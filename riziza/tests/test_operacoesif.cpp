// The fiscal operations screen on an "ORBE" workstation: each button behind its right, the day reports and the
// clock on the emulated printer, the screen's buttons by printer model and the mini-keyboard's arrows.
#include <gtest/gtest.h>

#include <QFile>
#include <QKeyEvent>
#include <QTest>

#include "platform/devices/dataregismfd.h"
#include "platform/devices/orbeecf.h"
#include "platform/devices/urano.h"
#include "platform/ui/guard.h"
#include "riziza/funcoessat.h"
#include "riziza/operacoesfiscais.h"
#include "riziza/operacoesif.h"
#include "riziza/tests/vendafiscal.h"
#include "shared/acesso.h"
#include "shared/lancadores.h"

namespace riziza::teste {
namespace {

using vd::devices::EmulatedOrbeECF;

// The screen of an "ORBE" workstation with nothing sold today; ANA holds only the rights a case gives her.
struct TelaIF : VendaFiscal {
  QStringList alcancadas;     // the other screens the buttons reached
  QList<bool> desligamentos;  // true: restart
  TelaIF() : VendaFiscal(QStringLiteral("ORBE")) {
    for (const char* t : {"TFMovimentoCaixaRiziza", "TFProdutoRapido", "TFClienteB", "TFGerResumoVendas"})
      venda->telas.registra(QString::fromLatin1(t), [this, t] { alcancadas << QString::fromLatin1(t); });
    TFIF::DefineDesligamento([this](bool reinicia) { desligamentos << reinicia; });
  }
  ~TelaIF() {
    TFIF::DefineDesligamento({});
    ::funcoes::DefineDialogoSupervisor({});
  }
  void direito(const char* codigo) {
    inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", QString::fromLatin1(codigo)}});
  }
  EmulatedOrbeECF& orbe() { return dynamic_cast<EmulatedOrbeECF&>(*venda->devices.orbe); }
  QString documento(int coo) { return ecf->journalLines(coo).join(u'\n'); }
  // A sale of 21,90 paid in cash, closed on the printer.
  void vendaDoDia() {
    inst.parametro("4.18.258", "Não");
    novaVenda("000001", "CONSUMIDOR");
    vende("7891000100103");
    paga("DINHEIRO", "21,90", "VISTA");
  }
};

const QString kPerguntaX = "Você tem certeza de que deseja imprimir a Leitura X?";
const QString kPerguntaZ1 = "Você tem certeza de que deseja imprimir a Leitura Z?";
const QString kPerguntaZ2 =
    "Ao emitir a Leitura Z, não será mais possível efetuar vendas na Impressora Fiscal no dia de hoje. Deseja "
    "Continuar ?";
const QString kAvisoZ = "A Redução Z pode BLOQUEAR o seu ECF até às 0:00 (meia noite) !\n\nDeseja continuar ?";

vd::DialogScript& alerta(vd::DialogScript& s, const QString& titulo, const QString& texto, bool sim) {
  return s.expect(titulo, texto).icon(vd::MsgDlgType::Warning).answer(sim ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
}

TEST(OperacoesIF, EachButtonBehindItsRight) {
  struct Caso {
    const char* botao;
    const char* direito;
    std::function<void(TelaIF&)> espera;   // the dialogs with the right
    std::function<void(TelaIF&)> confere;  // what the operation did with the right
    QString recusa = "Operação Bloqueada.";
    bool supervisor = false;  // without the right a supervisor is asked (and refuses)
  };
  const Caso casos[] = {
      {"LeituraX2", "4.19.02.001", [](TelaIF& t) { pergunta(*t.dialogos, "Venda Balcão", kPerguntaX, true); },
       [](TelaIF& t) {
         EXPECT_TRUE(t.documento(t.ecf->counters().coo).contains("LEITURA X"));
         EXPECT_EQ(t.ecf->counters().crz, 0);
       }},
      {"LeituraZ", "4.19.02.002",
       [](TelaIF& t) {
         pergunta(*t.dialogos, "Venda Balcão", kPerguntaZ1, true);
         pergunta(*t.dialogos, "Venda Balcão", kPerguntaZ2, true);
         alerta(*t.dialogos, "VENDRINO", kAvisoZ, true);
       },
       [](TelaIF& t) {
         EXPECT_EQ(t.ecf->counters().crz, 1);
         EXPECT_TRUE(t.documento(t.ecf->counters().coo).contains("REDUÇÃO Z"));
       }},
      {"Verao", "4.19.02.003",
       [](TelaIF& t) { pergunta(*t.dialogos, "Venda Balcão", "Deseja Alterar para o Horário de Verão ?", true); },
       [](TelaIF& t) { EXPECT_TRUE(t.orbe().horarioVerao()); }},
      {"Normal2", "4.19.02.004",
       [](TelaIF& t) { pergunta(*t.dialogos, "Venda Balcão", "Deseja Alterar para o Horário Normal ?", true); },
       [](TelaIF& t) { EXPECT_EQ(t.orbe().log().count("MudaHorarioVerao"), 1); }},
      {"Cancela2", "4.19.02.005",
       [](TelaIF& t) {
         pergunta(*t.dialogos, "Venda Balcão", "Você tem certeza de que deseja cancelar o último Cupom emitido ?",
                  true);
         // Nothing sold on this register yet.
         caixa(*t.dialogos, DialogKind::Error, "Venda Balcão", std::nullopt).check([](QDialog& d) {
           EXPECT_TRUE(vd::DialogScript::textOf(d).startsWith("Não há pedido do caixa"));
         });
       },
       [](TelaIF& t) { EXPECT_EQ(t.ecf->counters().cancelledCoupons, 0); },
       "Usuário sem permissão para Cancelar Cupom!", true},
      {"Config2", "4.19.02.006",
       [](TelaIF& t) {
         mensagem(*t.dialogos, "O aplicativo EcfSetup.exe não foi encontrado na pasta do sistema : \n" +
                                   t.inst.pasta() + "/\nPor favor verifique!");
       },
       [](TelaIF& t) { EXPECT_TRUE(t.orbe().log().contains("Desativar")); }},
      {"Descarga2", "4.19.02.006",
       [](TelaIF& t) {
         caixa(*t.dialogos, DialogKind::Error, "Venda Balcão",
               "O PDV não está configurado para trabalhar Off-Line!\nPara configurar entre em Configuração na tela de "
               "Operações");
       },
       [](TelaIF& t) { EXPECT_TRUE(t.alcancadas.isEmpty()); }},
      {"Reinicia", "4.19.02.006",
       [](TelaIF& t) { alerta(*t.dialogos, "Venda Balcão", "Tem certeza que deseja reiniciar o Computador?", true); },
       [](TelaIF& t) { EXPECT_EQ(t.desligamentos, QList<bool>{true}); }},
      {"Desliga2", "4.19.02.006",
       [](TelaIF& t) { alerta(*t.dialogos, "Venda Balcão", "Tem certeza que deseja desligar o Computador?", true); },
       [](TelaIF& t) { EXPECT_EQ(t.desligamentos, QList<bool>{false}); }},
      {"Caixa", "4.19.02.013", [](TelaIF&) {},
       [](TelaIF& t) { EXPECT_EQ(t.alcancadas, QStringList{"TFMovimentoCaixaRiziza"}); },
       "Usuário sem permissão para Abrir a tela de Movimento de Caixa", true},
      {"BProduto", "1.10", [](TelaIF&) {}, [](TelaIF& t) { EXPECT_EQ(t.alcancadas, QStringList{"TFProdutoRapido"}); },
       "Operação Bloqueada. Nível de usuário (Manutenção de usuários - (1.10) Cadastros - Produtos - Acabados)"},
      {"BCliente2", "4.19.03.003", [](TelaIF&) {},
       [](TelaIF& t) { EXPECT_EQ(t.alcancadas, QStringList{"TFClienteB"}); }},
      // No manager answers here: the network is the one chosen and what is left for its manager is the undo.
      {"TEF2", "4.19.02.006",
       [](TelaIF& t) { t.dialogos->expect("[1001] VENDRINO - Tipo TEF", std::nullopt).press("[F3] - Tecban"); },
       [](TelaIF& t) {
         EXPECT_EQ(t.venda->TEF1.Rede, 1);
         QFile pedido(t.venda->TEF1.arquivoRequisicao());
         if (pedido.open(QIODevice::ReadOnly)) EXPECT_TRUE(pedido.readAll().contains("NCN"));
       }},
  };
  for (const Caso& c : casos) {
    for (const bool comDireito : {true, false}) {
      SCOPED_TRACE(std::string(c.botao) + (comDireito ? " with the right" : " without the right"));
      TelaIF t;
      if (comDireito) t.direito(c.direito);
      QStringList pedidos;
      ::funcoes::DefineDialogoSupervisor([&](const QString& codigo, const QString&) {
        pedidos << codigo;
        return ::funcoes::Liberacao{};
      });
      TFIF tela(*t.venda);
      const vd::devices::FiscalCounters antes = t.ecf->counters();
      if (comDireito)
        c.espera(t);
      else if (c.supervisor)
        caixa(*t.dialogos, DialogKind::Error, "Venda Balcão", c.recusa);
      else
        mensagem(*t.dialogos, c.recusa);
      auto* botao = tela.findChild<QAbstractButton*>(QString::fromLatin1(c.botao));
      ASSERT_TRUE(botao);
      botao->click();
      t.dialogos->verifyDone();
      if (comDireito) {
        c.confere(t);
        continue;
      }
      EXPECT_EQ(pedidos, c.supervisor ? QStringList{QString::fromLatin1(c.direito)} : QStringList{});
      // Nothing reached the printer, the system or another screen.
      EXPECT_EQ(t.ecf->counters().coo, antes.coo);
      EXPECT_FALSE(t.orbe().log().contains("MudaHorarioVerao"));
      EXPECT_TRUE(t.desligamentos.isEmpty());
      EXPECT_TRUE(t.alcancadas.isEmpty());
      EXPECT_FALSE(t.orbe().log().contains("Desativar"));
    }
  }
}

// The day's sale in the X reading, then the Z reduction with the time of the status bar sent on the operator's
// yes; after it the printer takes no sale today and the clock may move to summer time.
TEST(OperacoesIF, DayReportsCarryTheDaysTotals) {
  TelaIF t;
  for (const char* d : {"4.19.02.001", "4.19.02.002", "4.19.02.003"}) t.direito(d);
  t.vendaDoDia();
  TFIF tela(*t.venda);

  // The day is open: the printer refuses the clock and says so, nothing else happens.
  pergunta(*t.dialogos, "Venda Balcão", "Deseja Alterar para o Horário de Verão ?", true);
  mensagem(*t.dialogos, [](const QString& texto) { EXPECT_TRUE(texto.contains("Redução Z")) << texto.toStdString(); });
  tela.Verao->click();
  t.dialogos->verifyDone();
  EXPECT_FALSE(t.orbe().horarioVerao());

  pergunta(*t.dialogos, "Venda Balcão", kPerguntaX, true);
  tela.LeituraX->click();
  const QString x = t.documento(t.ecf->counters().coo);
  EXPECT_TRUE(x.contains("LEITURA X"));
  EXPECT_TRUE(x.contains("Venda bruta do dia R$")) << x.toStdString();
  EXPECT_TRUE(x.contains("21,90")) << x.toStdString();
  EXPECT_TRUE(t.ecf->dayOpen());

  t.inst.parametro("4.18.450", "Sim");
  t.venda->setPanel(8, "18:42:07");
  pergunta(*t.dialogos, "Venda Balcão", kPerguntaZ1, true);
  pergunta(*t.dialogos, "Venda Balcão", kPerguntaZ2, true);
  alerta(*t.dialogos, "VENDRINO", kAvisoZ, true);
  pergunta(*t.dialogos, "Confirmação", "Deseja enviar a hora atual para a ECF ?", true);
  tela.LeituraZ2->click();
  t.dialogos->verifyDone();
  const QString z = t.documento(t.ecf->counters().coo);
  EXPECT_TRUE(z.contains("REDUÇÃO Z"));
  EXPECT_TRUE(z.contains("21,90")) << z.toStdString();
  EXPECT_FALSE(t.ecf->dayOpen());
  EXPECT_EQ(t.ecf->lastZDate(), Instalacao::hoje());
  EXPECT_TRUE(t.orbe().log().calls().contains("ReducaoZ(18:42:07)"));
  EXPECT_EQ(t.ecf->openCoupon(), vd::devices::FiscalAnswer::DayClosed);

  pergunta(*t.dialogos, "Venda Balcão", "Deseja Alterar para o Horário de Verão ?", true);
  tela.Verao2->click();
  EXPECT_TRUE(t.orbe().horarioVerao());
}

// The answers that stop a reduction before the printer is asked, and the printer that already requires a Z,
// which gets no warning.
TEST(OperacoesIF, ReductionQuestions) {
  struct Caso {
    const char* nome;
    bool requerZ;
    std::vector<bool> respostas;  // the two questions, then the warning when it is asked
    bool emite;
  };
  const Caso casos[] = {
      {"no to the first", false, {false}, false},
      {"no to the second", false, {true, false}, false},
      {"no to the warning", false, {true, true, false}, false},
      {"printer requires Z: no warning", true, {true, true}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TelaIF t;
    t.direito("4.19.02.002");
    if (c.requerZ) t.orbe().setEstado(vd::devices::EstadoOrbe::RequerZ);
    const QString textos[] = {kPerguntaZ1, kPerguntaZ2};
    for (size_t i = 0; i < c.respostas.size(); ++i) {
      if (i < 2)
        pergunta(*t.dialogos, "Venda Balcão", textos[i], c.respostas[i]);
      else
        alerta(*t.dialogos, "VENDRINO", kAvisoZ, c.respostas[i]);
    }
    TFIF tela(*t.venda);
    tela.LeituraZ->click();
    t.dialogos->verifyDone();
    EXPECT_EQ(t.ecf->counters().crz, c.emite ? 1 : 0);
    EXPECT_EQ(t.orbe().log().contains("ReducaoZ"), c.emite);
  }
}

// On the models whose day reports print through a channel of their own, the screen's panel tells the report, in
// front of the screen, while the printer prints it, and is hidden however the report ends: printed, refused by
// the printer (told with the panel out of the way), or stopped by a driver that does not start or stays busy
// (told in the channel's own box, the panel hidden after it).
TEST(OperacoesIF, PanelTellsTheDayReportWhileTheChannelModelsPrintIt) {
  const QString kErroCanal = "VENDRINO - Venda Balcão (ERRO) ";
  struct Caso {
    const char* nome;
    const char* modelo;
    bool z;
    std::function<void(VendaFiscal&)> falha;  // none: the report prints
    QString titulo, erro;                     // the box that tells the failure
    bool painelNaCaixa = false;               // the panel still shown behind that box
  };
  auto dllg2 = [](VendaFiscal& f) -> vd::devices::EmulatedDLLG2& {
    return dynamic_cast<vd::devices::EmulatedDLLG2&>(*f.venda->devices.dllg2);
  };
  const Caso casos[] = {
      {"MFD X", "DATAREGIS MFD", false, {}, {}, {}},
      {"MFD Z", "DATAREGIS MFD", true, {}, {}, {}},
      {"Urano X", "URANO 2EFC", false, {}, {}, {}},
      {"Urano Z", "URANO 2EFC", true, {}, {}, {}},
      {"MFD X out of paper", "DATAREGIS MFD", false, [](VendaFiscal& f) { f.ecf->setPaperOut(true); },
       "VENDRINO - Venda Balcão", "Impressora está sem papel para imprimir."},
      {"MFD Z driver not started", "DATAREGIS MFD", true, [&](VendaFiscal& f) { dllg2(f).falhaInicio = -1; },
       kErroCanal, "Erro ao iniciar driver de comunicação", true},
      {"MFD X driver not started", "DATAREGIS MFD", false, [&](VendaFiscal& f) { dllg2(f).falhaInicio = -1; },
       kErroCanal, "Erro ao iniciar porta de comunicação", true},
      {"MFD Z busy", "DATAREGIS MFD", true, [](VendaFiscal& f) { f.ecf->setFaults({0, 11, false}); }, kErroCanal,
       "Existe um comando em execução, impossível executar", true},
      {"Urano X out of paper", "URANO 2EFC", false, [](VendaFiscal& f) { f.ecf->setPaperOut(true); },
       "VENDRINO - Venda Balcão", "Falta Papel", true},
      {"Urano Z no answer", "URANO 2EFC", true, [](VendaFiscal& f) { f.ecf->setFaults({0, 0, true}); },
       "VENDRINO - Venda Balcão", "Impressora fora de linha, desligada ou desconectada.", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaFiscal f{QString::fromLatin1(c.modelo)};
    for (const char* d : {"4.19.02.001", "4.19.02.002"})
      f.inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES (:U, :N)",
                       {{"U", f.venda->sessao().UsuarioLogado}, {"N", QString::fromLatin1(d)}});
    TFIF tela(*f.venda);
    tela.show();
    const QString aviso = c.z ? "Imprimindo Redução Z, Aguarde..." : "Imprimindo Leitura X, Aguarde...";
    // The panel as the printer finds it when the report's command reaches it.
    QStringList vistos;
    vd::devices::CallLog& log = QString::fromLatin1(c.modelo) == u"URANO 2EFC"
                                    ? dynamic_cast<vd::devices::EmulatedUrano&>(*f.venda->devices.urano).log()
                                    : dllg2(f).log();
    log.observe([&](const QString& chamada) {
      if (!chamada.startsWith("Relatorio_XZ(") && !chamada.contains("EmiteLeituraX") &&
          !chamada.contains("EmiteReducaoZ"))
        return;
      const QObjectList irmaos = tela.children();
      vistos << (tela.PMensagem->isVisible() ? QStringLiteral("visible ") : QStringLiteral("hidden ")) +
                    tela.PMensagem->text() +
                    (irmaos.last() == tela.PMensagem ? QStringLiteral(" in front") : QStringLiteral(" behind"));
    });
    if (c.falha) c.falha(f);
    const int coo = f.ecf->counters().coo, crz = f.ecf->counters().crz;
    if (!c.z) {
      pergunta(*f.dialogos, "Venda Balcão", "Você tem certeza de que deseja imprimir a Leitura X?", true);
    } else {
      pergunta(*f.dialogos, "Venda Balcão", "Você tem certeza de que deseja imprimir a Leitura Z?", true);
      pergunta(*f.dialogos, "Venda Balcão",
               "Ao emitir a Leitura Z, não será mais possível efetuar vendas na Impressora Fiscal no dia de hoje. "
               "Deseja Continuar ?",
               true);
    }
    bool painelNaCaixa = false;
    if (c.falha)
      f.dialogos->expect(c.titulo, c.erro)
          .icon(vd::MsgDlgType::Error)
          .check([&](QDialog&) { painelNaCaixa = tela.PMensagem->isVisible(); });
    (c.z ? tela.LeituraZ : tela.LeituraX)->click();
    log.observe({});
    f.dialogos->verifyDone();
    EXPECT_TRUE(tela.PMensagem->isHidden());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(painelNaCaixa, c.painelNaCaixa);
    // The report's command reaches the printer unless the driver did not start.
    EXPECT_EQ(vistos.isEmpty(), c.erro.startsWith("Erro ao iniciar"));
    for (const QString& visto : vistos) EXPECT_EQ(visto, "visible " + aviso + " in front");
    if (c.falha) {
      EXPECT_EQ(f.ecf->counters().crz, crz);
      EXPECT_EQ(f.ecf->counters().coo, coo);
    } else {
      EXPECT_EQ(f.ecf->counters().coo, coo + 1);
      EXPECT_TRUE(f.ecf->journalLines(coo + 1).join('\n').contains(c.z ? "REDUÇÃO Z" : "LEITURA X"));
    }
  }
}

// A workstation without a connected printer, or whose model prints no fiscal coupon, does nothing after the
// question.
TEST(OperacoesIF, ReadingByModel) {
  struct Caso {
    const char* modelo;
    bool conectada;
    QString aviso;
  };
  const Caso casos[] = {
      {"ORBE", false, {}},
      {"SAT", true, {}},
      {"NFC-e", true, {}},
      {"PADRÃO", true, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modelo);
    TelaIF t;
    t.direito("4.19.02.001");
    t.venda->estacao().ModeloImpressora = c.modelo;
    t.venda->estacao().ImpressoraConectada = c.conectada;
    pergunta(*t.dialogos, "Venda Balcão", kPerguntaX, true);
    if (!c.aviso.isEmpty()) mensagem(*t.dialogos, c.aviso);
    const int coo = t.ecf->counters().coo;
    vd::runGuarded([&] { operacoesfiscais::LeituraX(*t.venda); });
    t.dialogos->verifyDone();
    EXPECT_EQ(t.ecf->counters().coo, coo);
  }
}

// The buttons enabled by printer model, the cash register by its parameter, the pharmacy buttons by the
// installation, and the mini-keyboard row shown only in its mode.
TEST(OperacoesIF, ButtonsByModelParameterAndMode) {
  struct Caso {
    const char* modelo;
    bool fiscais, cancela, gerencia;
    const char* legenda;
  };
  const Caso casos[] = {
      {"ORBE", true, true, false, "Gerenciar &NFC-e"},
      {"NFC-e", false, false, true, "Gerenciar N&FC-e"},
      {"SAT", false, true, true, "Gerenciar C&F-e-SAT"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modelo);
    TelaIF t;
    t.venda->estacao().ModeloImpressora = c.modelo;
    TFIF tela(*t.venda);
    tela.FormShow();
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{tela.LeituraX, tela.LeituraZ2, tela.Verao, tela.Normal2})
      EXPECT_EQ(b->isEnabled(), c.fiscais) << b->objectName().toStdString();
    EXPECT_EQ(tela.Cancela->isEnabled(), c.cancela);
    EXPECT_EQ(tela.Cancela2->isEnabled(), c.cancela);
    EXPECT_EQ(tela.BNFCe->isEnabled(), c.gerencia);
    EXPECT_EQ(tela.BGerenciarNFCeSAT->isEnabled(), c.gerencia);
    EXPECT_EQ(tela.BNFCe->text(), c.legenda);
    EXPECT_FALSE(tela.LeituraX2->isVisibleTo(&tela));  // outside mini-keyboard mode only the flat row
  }

  // The cash register without the register's cash control: both buttons off. With "Sim" the push button
  // reaches the cash screen; with any other value only the flat one does.
  struct Parametro {
    const char* valor;
    bool habilitados;
    QStringList peloBotao;
  };
  const Parametro parametros[] = {{"Não", false, {}}, {"Sim", true, {"TFMovimentoCaixaRiziza"}}, {"Talvez", true, {}}};
  for (const Parametro& p : parametros) {
    SCOPED_TRACE(p.valor);
    TelaIF t;
    t.direito("4.19.02.013");
    t.inst.parametro("4.18.103", p.valor);
    TFIF tela(*t.venda);
    EXPECT_EQ(tela.Caixa->isEnabled(), p.habilitados);
    EXPECT_EQ(tela.Caixa2->isEnabled(), p.habilitados);
    tela.Caixa2->click();
    EXPECT_EQ(t.alcancadas, p.peloBotao);
  }

  // A pharmacy: the pharmacy buttons on and their push buttons shown.
  TelaIF t;
  t.inst.ajusta("UPDATE INF_CLIENTE SET FARMACIA = 'True'");
  TFIF tela(*t.venda);
  EXPECT_FALSE(tela.btnFuncional1->isEnabled());
  tela.FormActivate();
  EXPECT_TRUE(tela.btnFuncional1->isEnabled() && tela.btnFarmPopular2->isEnabled());
  EXPECT_TRUE(tela.btnFarmPopular2->isVisibleTo(&tela));
}

// In mini-keyboard mode the push buttons stand over the flat ones, the map's arrows move between them (a digit
// key also by its code), the exit key and Esc close the screen.
TEST(OperacoesIF, MiniKeyboardArrowsAndExit) {
  TelaIF t;
  t.venda->estacao().MiniTeclado = true;
  t.venda->mini.TeclaSetaEsquerda = "4";
  t.venda->mini.TeclaSetaDireita = "f";
  t.venda->mini.TeclaSairSistema = "q";
  TFIF tela(*t.venda);
  tela.show();
  EXPECT_TRUE(tela.LeituraX2->isVisible());
  EXPECT_FALSE(tela.Config->isEnabled());
  EXPECT_TRUE(tela.BSair2->isVisible());
  EXPECT_FALSE(tela.btnFuncional2->isVisible());  // not a pharmacy
  tela.LeituraZ2->setFocus();
  QTest::keyClick(tela.LeituraZ2, Qt::Key_F);
  EXPECT_EQ(tela.focusWidget(), tela.Verao2);
  QTest::keyClick(tela.Verao2, Qt::Key_4);
  EXPECT_EQ(tela.focusWidget(), tela.LeituraZ2);
  // From the cash summary the right arrow skips the disabled management button to the exit.
  tela.btResumoVendas2->setFocus();
  QTest::keyClick(tela.btResumoVendas2, Qt::Key_F);
  EXPECT_EQ(tela.focusWidget(), tela.BSair2);
  QTest::keyClick(tela.BSair2, Qt::Key_4);
  EXPECT_EQ(tela.focusWidget(), tela.btResumoVendas2);
  QTest::keyClick(&tela, Qt::Key_Q);
  EXPECT_FALSE(tela.isVisible());
  tela.show();
  QTest::keyClick(&tela, Qt::Key_Escape);
  EXPECT_FALSE(tela.isVisible());
}

// The buttons whose screens are built elsewhere reach them by name or say plainly that they are not there yet.
TEST(OperacoesIF, OtherScreensAreReachedOrToldMissing) {
  TelaIF t;
  TFIF tela(*t.venda);
  tela.btResumoVendas->click();
  EXPECT_EQ(t.alcancadas, QStringList{"TFGerResumoVendas"});
  t.direito("4.19.02.006");
  t.venda->ws.TipoTEF = "SiTEF";
  mensagem(*t.dialogos, "Mensagem SiTef: CliSiTef não inicializado.");  // no card client bound here
  tela.TEF->click();
  caixa(*t.dialogos, DialogKind::Error, "Venda Balcão",
        "O PDV não está configurado para trabalhar Off-Line!\nPara configurar entre em Configuração na tela de "
        "Operações");
  tela.Descarga2->click();
  t.venda->estacao().TrabalharOffLine = true;
  mensagem(*t.dialogos, "A descarga do PDV ainda não está disponível nesta versão.");
  tela.Descarga->click();
  t.dialogos->verifyDone();
}

// A program of the installation's folder that writes the arguments it was started with, each followed by "|".
void programaQueAnota(const Instalacao& inst, const QString& nome, const QString& anotacao) {
  QFile f(inst.arquivo(nome));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > " + anotacao + "\n").toUtf8());
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString anotado(const Instalacao& inst, const QString& anotacao) {
  QFile f(inst.arquivo(anotacao));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// NFC-e management starts the NF-e program on its management (no invoice) for the company's NFC-e type and the user,
// the older program where only that one is installed; an installation that does not issue NFC-e is refused and a
// missing program is told by name. On a SAT workstation the SAT package's own management opens instead.
TEST(OperacoesIF, DocumentManagementStartsTheNFeProgramOrTheSATPackage) {
  struct Caso {
    const char* nome;
    const char* modelo;
    const char* emite;           // 4.18.519
    QStringList programas;       // installed
    QString nfe, antigo;         // what each program got
    QString aviso;               // a message; "erro:" for the error box
    bool sat = false;
  };
  const QString args = "01| |NC|1|ANA|0|";
  const Caso casos[] = {
      {"NF-e program", "NFC-e", "Sim", {"NFeVendrino.Exe", "NFeOld.Exe"}, args, {}, {}},
      {"only the older one", "NFC-e", "Sim", {"NFeOld.Exe"}, {}, args, {}},
      {"none installed", "NFC-e", "Sim", {}, {}, {}, "O aplicativo NFeVendrino.Exe não foi encontrado na pasta do sistema : \n"},
      {"NFC-e not issued", "NFC-e", "Não", {"NFeVendrino.Exe"}, {}, {},
       "erro:Atenção!\rSistema está parâmetrizado para não emitir NFC-e.\rQualquer duvida entre em contato com a "
       "Norvik Sistemas de Informação"},
      {"SAT", "SAT", "Sim", {"NFeVendrino.Exe"}, {}, {}, {}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TelaIF t;
    t.venda->estacao().ModeloImpressora = c.modelo;
    t.inst.parametro("4.18.519", c.emite);
    t.inst.ajusta("UPDATE EMPRESA SET EMP_TIPONFCE = 'NC'");
    for (const QString& p : c.programas) programaQueAnota(t.inst, p, p + ".txt");
    const QString log = t.inst.arquivo("sat.log");
    if (c.sat) {
      QFile::copy(VD_STUB_SAT, t.inst.arquivo(::funcoes::kPacoteSat));
      qputenv("VD_STUB_LOG", log.toUtf8());
    }
    if (c.aviso.startsWith("erro:"))
      caixa(*t.dialogos, DialogKind::Error, std::nullopt, c.aviso.mid(5));
    else if (!c.aviso.isEmpty())
      mensagem(*t.dialogos, [&](const QString& texto) { EXPECT_TRUE(texto.startsWith(c.aviso)) << texto.toStdString(); });
    TFIF tela(*t.venda);
    tela.FormShow();
    ASSERT_TRUE(tela.BNFCe->isEnabled());
    tela.BNFCe->click();
    t.dialogos->verifyDone();
    EXPECT_EQ(anotado(t.inst, "NFeVendrino.Exe.txt"), c.nfe);
    EXPECT_EQ(anotado(t.inst, "NFeOld.Exe.txt"), c.antigo);
    if (c.sat) {
      QFile f(log);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_TRUE(f.readAll().startsWith("fncExecutaBPL|01||")) << "the SAT package's management";
      qunsetenv("VD_STUB_LOG");
    }
  }
}

// The Funcional Card operations under their right or a supervisor's release; refused, the operator is told and the
// sale screen goes back to the customer.
TEST(OperacoesIF, FuncionalCardOperationsBehindTheirRightOrASupervisor) {
  struct Caso {
    const char* nome;
    bool direito;
    ::funcoes::Liberacao supervisor;
    bool abre;
  };
  const Caso casos[] = {
      {"with the right", true, {}, true},
      {"released by a supervisor", false, {true, "BETO"}, true},
      {"supervisor without the right", false, {false, {}}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TelaIF t;
    t.inst.ajusta("UPDATE INF_CLIENTE SET FARMACIA = 'True'");
    t.venda->telas.registra("TFOperacoesFuncional", [&t] { t.alcancadas << "TFOperacoesFuncional"; });
    if (c.direito) t.direito("4.19.02.029");
    QStringList pedidos;
    ::funcoes::DefineDialogoSupervisor([&](const QString& codigo, const QString&) {
      pedidos << codigo;
      return c.supervisor;
    });
    if (!c.abre)
      mensagem(*t.dialogos, "Usuário sem permissão para imprimir segunda via do Funcional Card - (4.19.02.029 - "
                            "Permite Imprimir Segunda via Funcional Card)");
    TFIF tela(*t.venda);
    tela.FormActivate();
    tela.btnFuncional2->click();
    t.dialogos->verifyDone();
    EXPECT_EQ(t.alcancadas, c.abre ? QStringList{"TFOperacoesFuncional"} : QStringList{});
    EXPECT_EQ(pedidos, c.direito ? QStringList{} : QStringList{"4.19.02.029"});
  }
}

// Farmácia Popular's management: the outside program with the management operation, the company and the operator,
// waited for; a missing program is told; a shop that is not a pharmacy starts nothing even when asked directly.
TEST(OperacoesIF, FarmaciaPopularStartsItsProgramOnlyForAPharmacy) {
  for (const bool farmacia : {true, false}) {
    SCOPED_TRACE(farmacia ? "pharmacy" : "not a pharmacy");
    TelaIF t;
    if (farmacia) t.inst.ajusta("UPDATE INF_CLIENTE SET FARMACIA = 'True'");
    t.venda->setPanel(3, "0007");
    programaQueAnota(t.inst, "PopularPharmacyLink.Exe", "popular.txt");
    TFIF tela(*t.venda);
    tela.btnFarmPopularClick();
    EXPECT_EQ(anotado(t.inst, "popular.txt"), farmacia ? "3|01|X|X|X|0007|" : "");
  }
  TelaIF t;
  t.inst.ajusta("UPDATE INF_CLIENTE SET FARMACIA = 'True'");
  mensagem(*t.dialogos, ::funcoes::AplicativoNaoEncontrado("PopularPharmacyLink.Exe"));
  TFIF tela(*t.venda);
  tela.FormActivate();
  tela.btnFarmPopular->click();
  t.dialogos->verifyDone();
}

// The configuration: the printer is let go, the configuration program runs with "1" and the settings are read
// again; without the program the operator is told and the settings are read all the same.
TEST(OperacoesIF, ConfigurationRunsTheProgramAndReadsTheSettingsAgain) {
  for (const bool comPrograma : {true, false}) {
    SCOPED_TRACE(comPrograma ? "with the program" : "without it");
    TelaIF t;
    t.direito("4.19.02.006");
    t.inst.escreve("EcfSetup.ini", "[ECF]\r\nModelo=2\r\nPorta=COM1\r\n");
    t.inst.escreve("IMPFIS.TXT", "Nome=ORBE\r\nConectada=1\r\nEmpresa=01\r\nVendedor Padrão=0001\r\n");
    if (comPrograma) {
      QFile f(t.inst.arquivo("EcfSetup.exe"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(
          "#!/bin/sh\nprintf '%s' \"$1\" > configurado.txt\nprintf '[ECF]\\r\\nModelo=5\\r\\nPorta=COM3\\r\\n' > "
          "EcfSetup.ini\n");
      f.close();
      f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
      mensagem(*t.dialogos, "O aplicativo EcfSetup.exe não foi encontrado na pasta do sistema : \n" + t.inst.pasta() +
                                "/\nPor favor verifique!");
    }
    TFIF tela(*t.venda);
    tela.Config2->click();
    t.dialogos->verifyDone();
    EXPECT_TRUE(t.orbe().log().contains("Desativar"));
    EXPECT_EQ(t.venda->orbeSetup.ModeloECF, comPrograma ? 5 : 2);
    EXPECT_EQ(t.orbe().propriedades.porta, comPrograma ? "COM3" : "COM1");
    if (comPrograma) {
      QFile marca(t.inst.arquivo("configurado.txt"));
      ASSERT_TRUE(marca.open(QIODevice::ReadOnly));
      EXPECT_EQ(marca.readAll(), "1");
    }
  }
}

// On a SAT workstation the configuration starts the SAT device again with the settings the program wrote.
TEST(OperacoesIF, ConfigurationStartsTheSatDeviceAgain) {
  TelaIF t;
  t.direito("4.19.02.006");
  t.inst.escreve("IMPFIS.TXT", "Nome=SAT\r\nConectada=1\r\nEmpresa=01\r\nVendedor Padrão=0001\r\n");
  const QString parametros = QString("[SAT]\\r\\nModelo=1\\r\\nPathDLL=") + VD_SAT_EMULADOR +
                             "\\r\\nCodigoAtivacao=12345678\\r\\nAmbiente=1\\r\\n";
  QFile f(t.inst.arquivo("EcfSetup.exe"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(("#!/bin/sh\nprintf '" + parametros + "' > ParamSAT.ini\n").toUtf8());
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  TFIF tela(*t.venda);
  tela.Config2->click();
  t.dialogos->verifyDone();
  vd::nfe::TOrbeSAT& sat = SATVenda::de(*t.venda).OrbeSAT1;
  EXPECT_TRUE(sat.Inicializado());
  EXPECT_TRUE(t.venda->PMsgEcfTef->text().startsWith("Mensagem SAT: Em Homologação - "))
      << t.venda->PMsgEcfTef->text().toStdString();
  sat.DesInicializar();
}

// A printer time-out during a card sale left its mark: at the next sale's start the coupon still open is
// cancelled with its order, without right or question, and the mark goes; with no coupon open only the mark goes;
// another model leaves the mark alone.
TEST(OperacoesIF, OpenCouponLeftByATimeOutIsCancelledAtTheNextSale) {
  struct Caso {
    const char* modelo;
    bool cupomAberto;
    bool marcaSai;
  };
  const Caso casos[] = {{"EPSON", true, true}, {"EPSON", false, true}, {"ORBE", true, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.modelo) + (c.cupomAberto ? " coupon open" : " nothing open"));
    VendaFiscal f{QString::fromLatin1(c.modelo)};
    f.inst.parametro("4.18.258", "Não");
    f.novaVenda("000001", "CONSUMIDOR");
    f.vende("7891000100103");
    const QString pedido = f.venda->sale.NumeroPedido;
    if (!c.cupomAberto) {
      f.paga("DINHEIRO", "21,90", "VISTA");
      ASSERT_FALSE(f.ecf->couponOpen());
    }
    ASSERT_EQ(f.ecf->couponOpen(), c.cupomAberto);
    f.venda->estacao().TEFConectado = true;
    f.inst.escreve("LogTEF.txt", "1");
    const bool cancela = c.cupomAberto && c.marcaSai;
    if (cancela) caixa(*f.dialogos, DialogKind::Information, "Venda Balcão", "Último Cupom Cancelado com Sucesso!");
    f.novaVenda("000001", "CONSUMIDOR");
    vd::runGuarded([&] { f.venda->VPedvi_ProdutoEnter(); });
    f.dialogos->verifyDone();
    EXPECT_EQ(QFile::exists(f.inst.arquivo("LogTEF.txt")), !c.marcaSai);
    EXPECT_EQ(f.ecf->coupon().cancelled, cancela);
    const QString status =
        s(f.inst.db().select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = :P", {{"P", pedido}}).at(0),
          "PEDV_STATUS");
    if (cancela) {
      EXPECT_EQ(status, "C");
      EXPECT_TRUE(f.auditoria().last().startsWith("Cancelamento automático do cupom COO"))
          << f.auditoria().last().toStdString();
    } else {
      EXPECT_NE(status, "C");
    }
  }
}

}  // namespace
}  // namespace riziza::teste

namespace riziza::teste {
namespace {

// The report catalogue of the back office: ANA may run "Vendas do Dia" (a template), "Vendas & Trocas" (with a
// parameter), a second "Vendas do Dia" whose template is missing, and a report four levels deep; not the report of
// the "Estoque" group.
struct MenuRelatorios : TelaIF {
  QString modelo;
  QList<QStringList> consultas;  // the SQL report program's runs (program, then its arguments)
  MenuRelatorios() {
    modelo = inst.arquivo("VendasDia.fr3");
    QFile f(modelo);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<report format="1"><band kind="summary"><text x="0" y="0" width="100" height="5">Vendas do dia</text></band></report>)");
    f.close();
    Database& db = inst.db();
    const struct {
      int id;
      const char *nivel, *descricao, *tipo;
      QString caminho;
      bool acesso;
      int parametros;
    } linhas[] = {
        {1, "1", "Vendas", "RELATORIO", "", false, 0},
        {2, "1.1", "Vendas do Dia", "RELATORIO", modelo, true, 0},
        {3, "1.2", "Vendas por Vendedor", "RELATORIO", modelo, false, 0},
        {4, "1.3", "Vendas & Trocas", "RELATORIO", modelo, true, 2},
        {5, "1.3.1.1", "Fundo demais", "RELATORIO", modelo, true, 0},
        {6, "2", "Estoque", "RELATORIO", "", false, 0},
        {7, "2.1", "Estoque Atual", "RELATORIO", modelo, false, 0},
        {8, "3", "Vendas do Dia", "RELATORIO", "C:\\VENDRINO\\Relatorios\\Falta.fr3", true, 0},
        {9, "1", "Gráfico de Vendas", "GRAFICO", modelo, true, 0},
    };
    for (const auto& l : linhas) {
      db.exec("INSERT INTO MENURELATORIO (MENREL_ID, MENREL_NIVEL, MENREL_DESCRICAO, MENREL_TIPO) VALUES (:I, :N, :D, :T)",
              {{"I", l.id}, {"N", l.nivel}, {"D", QString::fromUtf8(l.descricao)}, {"T", l.tipo}});
      db.exec("INSERT INTO RELATORIOS (RELD_ID, RELD_CAMINHOFISICO, RELD_IDMENURELATORIO) VALUES (:I, :C, :I)",
              {{"I", l.id}, {"C", l.caminho}});
      if (l.acesso)
        db.exec("INSERT INTO RELATORIOSACESSO (RELA_ID, RELA_USUARIO, RELA_IDRELDINAMICOS) VALUES (:I, 'ANA', :I)",
                {{"I", l.id}});
      for (int p = 1; p <= l.parametros; ++p)
        db.exec("INSERT INTO RELATORIOSSQLPARAM (RSQLPR_IDRELATORIO, RSQLPR_ID) VALUES (:I, :P)",
                {{"I", l.id}, {"P", p}});
    }
    TFIF::DefineProgramaConsultas([this](const QString& programa, const QStringList& argumentos) {
      consultas << (QStringList{programa} + argumentos);
      return true;
    });
  }
  ~MenuRelatorios() { TFIF::DefineProgramaConsultas({}); }
};

QStringList legendas(const QMenu* m) {
  QStringList l;
  for (const QAction* a : m->actions()) l << a->text();
  return l;
}
QAction* entrada(const QMenu* m, const QString& legenda) {
  for (QAction* a : m->actions())
    if (a->text() == legenda) return a;
  ADD_FAILURE() << "no entry " << legenda.toStdString();
  return nullptr;
}

}  // namespace

// The tree shows what ANA may run (a group when a report under it is allowed; nothing deeper than three levels), and
// each entry runs its own report, even where two share a caption: a template is previewed, a report with parameters
// goes to the SQL report program, a missing template is told with its file and folder.
TEST(OperacoesIF, ReportsMenuShowsWhatTheUserMayRunAndRunsEachEntryByItself) {
  MenuRelatorios t;
  TFIF tela(*t.venda);
  EXPECT_EQ(legendas(tela.RelatriosFAST1), QStringList({"Vendas", "Vendas do Dia"}));
  QMenu* vendas = entrada(tela.RelatriosFAST1, "Vendas")->menu();
  ASSERT_TRUE(vendas);
  EXPECT_EQ(legendas(vendas), QStringList({"Vendas do Dia", "Vendas & Trocas"}));
  EXPECT_EQ(legendas(tela.Grficos1), QStringList({"Gráfico de Vendas"}));

  t.dialogos->expect(std::nullopt, std::nullopt)
      .check([](QDialog& d) { EXPECT_TRUE(d.windowTitle().startsWith("Visualização de impressão")); })
      .closeBox();
  entrada(vendas, "Vendas do Dia")->trigger();
  EXPECT_TRUE(t.dialogos->done());

  entrada(vendas, "Vendas & Trocas")->trigger();
  EXPECT_EQ(t.consultas, QList<QStringList>({{"QueryDesk", "4", "CONSULTA", t.modelo}}));

  aviso(*t.dialogos, "Arquivo não encontrado!\rVerifique se o arquivo: \r\"Falta.fr3\"\rexiste no caminho: "
                     "\r\"C:\\VENDRINO\\Relatorios\\\".");
  entrada(tela.RelatriosFAST1, "Vendas do Dia")->trigger();
  EXPECT_TRUE(t.dialogos->done());

  // Without any right both menus stay empty.
  t.inst.db().exec("DELETE FROM RELATORIOSACESSO");
  tela.MontaMenuRelatorios();
  EXPECT_TRUE(tela.RelatriosFAST1->actions().isEmpty());
  EXPECT_TRUE(tela.Grficos1->actions().isEmpty());
}

// A second level with no first level above it stops the building: the error is told and what was placed stays.
TEST(OperacoesIF, ReportsMenuRowWithoutItsUpperLevelIsToldAndTheRestKept) {
  MenuRelatorios t;
  Database& db = t.inst.db();
  db.exec("INSERT INTO MENURELATORIO (MENREL_ID, MENREL_NIVEL, MENREL_DESCRICAO, MENREL_TIPO) VALUES (20, '0.1', "
          "'Sem grupo', 'GRAFICO')");
  db.exec("INSERT INTO RELATORIOS (RELD_ID, RELD_CAMINHOFISICO, RELD_IDMENURELATORIO) VALUES (20, :C, 20)",
          {{"C", t.modelo}});
  db.exec("INSERT INTO RELATORIOSACESSO (RELA_ID, RELA_USUARIO, RELA_IDRELDINAMICOS) VALUES (20, 'ANA', 20)");
  mensagem(*t.dialogos, [](const QString& texto) {
    EXPECT_TRUE(texto.startsWith("Erro ao criar o Menu Relatório Fast: ")) << texto.toStdString();
  });
  TFIF tela(*t.venda);
  EXPECT_TRUE(t.dialogos->done());
  EXPECT_EQ(legendas(tela.RelatriosFAST1), QStringList({"Vendas", "Vendas do Dia"}));
  EXPECT_TRUE(tela.Grficos1->actions().isEmpty());
}

}  // namespace riziza::teste
