#pragma once
// The workstation's Transaction Centre folder with a client of ours answering in it: it stands in as the
// sleeper while it lives (passing the pauses on to the installation's), and the company has the CNPJ its
// requests carry.
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#include "platform/core/paths.h"
#include "platform/devices/tcentreemulado.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"

namespace riziza::teste {

// What the Transaction Centre tests see of it: the boxes' title, the screen, the card typed, an approved status,
// and the question after a voucher that did not print.
inline const QString kTitulo = QStringLiteral("VENDRINO - TRNCENTRE");
inline const QString kTela = QStringLiteral("[1021] VENDRINO - Operação com o TrnCentre");
inline const QString kCartao = QStringLiteral("6037001234564321");
inline const QString kAprovado = QStringLiteral("Processo realizado com sucesso! Aprovado.");
inline const QString kPergunta = QStringLiteral("162 – Falha durante impressão. Tentar novamente ?");

struct ClienteTrnCentre {
  Instalacao& inst;
  std::shared_ptr<vd::devices::EmulatedTrnCentre> tc;

  ClienteTrnCentre(TFVendaRiziza& venda, Instalacao& i) : inst(i) {
    venda.estacao().CaminhoTrnCentre = QStringLiteral("C:\\TRNCENTRE");
    tc = std::make_shared<vd::devices::EmulatedTrnCentre>(vd::mapWindowsPath("C:\\TRNCENTRE"));
    tc->tambem = inst.sono;
    vd::setSleeper(tc);
    inst.db().exec("UPDATE EMPRESA SET EMP_CGC = '12345678000199' WHERE EMP_CODIGO = :E",
                   {{"E", venda.sessao().Empresa}});
  }
  ~ClienteTrnCentre() { vd::setSleeper(inst.sono); }

  // The operator table: VIDALINK asks nothing more, FUNCIONAL the cardholder's registration.
  void escreveOperadoras() {
    QFile f(vd::mapWindowsPath("C:\\TRNCENTRE") + "/TCTB_OPR.TXT");
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString("VIDALINK").leftJustified(103, ' ').toLatin1() + "\r\n");
    f.write((QString("FUNCIONAL").leftJustified(28, ' ') + "S0110" + QString("MATRICULA").leftJustified(20, ' '))
                .leftJustified(103, ' ')
                .toLatin1() +
            "\r\n");
  }
};

}  // namespace riziza::teste
