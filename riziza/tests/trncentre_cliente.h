#pragma once
// The workstation's Transaction Centre folder with a client of ours answering in it: it stands in as the
// sleeper while it lives (passing the pauses on to the installation's), and the company has the CNPJ its
// requests carry.
#include <memory>

#include "platform/core/paths.h"
#include "platform/devices/tcentreemulado.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"

namespace riziza::teste {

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
};

}  // namespace riziza::teste
