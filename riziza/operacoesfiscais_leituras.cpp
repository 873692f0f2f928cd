// The day reports and the clock of the fiscal printer: one head (right, questions, a connected printer) and the
// model's routine from the model table.
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/operacoesfiscais.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"

namespace riziza::operacoesfiscais {

namespace {

const QString kTitulo = QStringLiteral("Venda Balcão");

// Keyboard and mouse held while the printer works, released on every way out.
struct EntradaBloqueada {
  EntradaBloqueada() { vd::inputGate().block(); }
  ~EntradaBloqueada() { vd::inputGate().unblock(); }
  EntradaBloqueada(const EntradaBloqueada&) = delete;
  EntradaBloqueada& operator=(const EntradaBloqueada&) = delete;
};

bool confirma(const QStringList& perguntas) {
  for (const QString& p : perguntas) {
    vd::inputGate().unblock();
    if (!::funcoes::PerguntaSimNao(kTitulo, p)) return false;
  }
  return true;
}

// Runs the model's routine on a connected printer; a model without a fiscal printer (SAT, NFC-e) does nothing.
template <class... Args, class... Dados>
void executa(TFVendaRiziza& v, void (*ecf::ModeloECF::*rotina)(TFVendaRiziza&, Args...), Dados&&... args) {
  if (!v.estacao().ImpressoraConectada) return;
  const ecf::ModeloECF* m = ecf::modeloECF(v);
  if (!m || !(m->*rotina)) return;
  EntradaBloqueada bloqueio;
  (m->*rotina)(v, std::forward<Dados>(args)...);
}

}  // namespace

void LeituraX(TFVendaRiziza& v, const TelaRelatorio& tela) {
  ::funcoes::ExigePermissao(QStringLiteral("4.19.02.001"));
  if (!confirma({QStringLiteral("Você tem certeza de que deseja imprimir a Leitura X?")})) return;
  executa(v, &ecf::ModeloECF::leituraX, tela);
}

void ReducaoZ(TFVendaRiziza& v, const TelaRelatorio& tela) {
  ::funcoes::ExigePermissao(QStringLiteral("4.19.02.002"));
  if (!confirma({QStringLiteral("Você tem certeza de que deseja imprimir a Leitura Z?"),
                 QStringLiteral("Ao emitir a Leitura Z, não será mais possível efetuar vendas na Impressora Fiscal no "
                                "dia de hoje. Deseja Continuar ?")}))
    return;
  executa(v, &ecf::ModeloECF::reducaoZ, tela);
}

void HorarioVerao(TFVendaRiziza& v, bool verao) {
  ::funcoes::ExigePermissao(verao ? QStringLiteral("4.19.02.003") : QStringLiteral("4.19.02.004"));
  if (!confirma({verao ? QStringLiteral("Deseja Alterar para o Horário de Verão ?")
                       : QStringLiteral("Deseja Alterar para o Horário Normal ?")}))
    return;
  executa(v, &ecf::ModeloECF::horarioVerao, verao);
}

}  // namespace riziza::operacoesfiscais
