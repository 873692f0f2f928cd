/*
 * Lets the operator choose the negotiation and the price type of a sale, and holds the dialog open
 * until the choice is allowed. Both lists are filled from the database on construction and again
 * on each window activation, keeping what was chosen. OK first tests the price type against the
 * customer, then, for a Funcional Card sale, the workstation, the user's right and the system
 * parameters before the import screen opens. AbreNegociaB runs the dialog and copies both choices
 * into the sale, which is also where the dialog finds its customer.
 */
#include "riziza/negociab.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/entradaitens_p.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

// Compared exactly with the chosen list entry, so a NEGOCIA description in another letter case
// closes the dialog like a common negotiation, without the Funcional Card checks.
const QString kFuncionalCard = QStringLiteral("FUNCIONAL CARD");
// The refusal message in funcionalCard spells this code out in its own text; change both together.
const QString kDireitoFuncional = QStringLiteral("4.19.02.028");
const QString kParametrosDesmarcados =
    QStringLiteral("Existem parâmetros necessários para o funcionamento do FUNCIONAL CARD que estão desmarcados.");

// Refills a list, keeping the entry chosen before when it is still offered.
void preenche(QComboBox* lista, const QStringList& itens, const QString& padrao) {
  // Read before clear(), which empties the current text as well.
  const QString antes = lista->currentText();
  lista->clear();
  lista->addItems(itens);
  const int mantido = antes.isEmpty() ? -1 : lista->findText(antes, Qt::MatchExactly);
  // The earlier choice comes first, then the default, then the first entry. With entries A and B
  // and nothing chosen, default "B" gives index 1, while an unknown default gives -1, raised to 0.
  const int inicial = mantido >= 0 ? mantido : std::max(0, lista->findText(padrao, Qt::MatchExactly));
  // An empty list has no index 0, so it is left with no choice and an empty current text.
  lista->setCurrentIndex(lista->count() == 0 ? -1 : inicial);
}

// The lines of the workstation's device settings, or nothing when the file is missing.
std::optional<QStringList> linhasImpfis() {
  QFile f(vd::programFile(QStringLiteral("IMPFIS.TXT")));
  if (!f.exists()) return std::nullopt;
  // An existing file that cannot be opened gives an empty list, not nullopt. Its lines then read
  // as blank in funcionalCard, which ends at the log folder check.
  if (!f.open(QIODevice::ReadOnly)) return QStringList();
  QStringList linhas = vd::cp1252::decode(f.readAll()).split(u'\n');
  for (QString& l : linhas)
    if (l.endsWith(u'\r')) l.chop(1);
  return linhas;
}

}  // namespace

// Builds the window and wires OK as its way out: the close button is taken away and Esc is not
// asked to close.
TFNegociaB::TFNegociaB(TFVendaRiziza& venda) : vd::SuiteDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FNegociaB"));
  setWindowTitle(QStringLiteral("VENDRINO - Venda Balcão"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  auto* topo = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Parâmetros para venda"), this);
  auto* campos = new QFormLayout(grupo);
  Lk_Negocia = new QComboBox(grupo);
  Lk_Negocia->setObjectName(QStringLiteral("Lk_Negocia"));
  cmbTipoPreco = new QComboBox(grupo);
  cmbTipoPreco->setObjectName(QStringLiteral("cmbTipoPreco"));
  campos->addRow(QStringLiteral("Negociação :"), Lk_Negocia);
  campos->addRow(QStringLiteral("Tipo de Preço"), cmbTipoPreco);
  topo->addWidget(grupo);
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setToolTip(QStringLiteral("OK"));
  // QDialog would otherwise treat the button as a default one that Enter can press.
  BtnOK->setAutoDefault(false);
  topo->addWidget(BtnOK);
  vd::connectGuarded(BtnOK, &QPushButton::clicked, this, [this](auto&&...) { btnOKClick(); });
  LigaTeclasDialogo(*this, venda, {.escFecha = false, .proprias = {}});
  closeResult = vd::mrOk;
  // Fills the lists already here, so both have a current entry before the window is first
  // activated.
  FormActivate();
}

bool TFNegociaB::event(QEvent* e) {
  // Activation also comes when a message box over the dialog closes, so the lists are read again
  // in the middle of a choice; preenche therefore has to keep the selected entry.
  if (e->type() == QEvent::WindowActivate) vd::runGuarded([this] { FormActivate(); });
  return vd::SuiteDialog::event(e);
}

void TFNegociaB::FormActivate() {
  // The operator must be able to use the dialog even if the sale form had input locked when it
  // opened.
  vd::inputGate().unblock();
  negociacoes();
  tiposPreco();
}

// Offers the NEGOCIA rows of kind "C" by description. The default is NEGOCIACAO from the
// INF_CLIENTE parameters; without that row, or when its value is not offered, the first entry is
// taken.
void TFNegociaB::negociacoes() {
  QStringList lista;
  for (const Row& r : venda_.db().select(
           QStringLiteral("SELECT NEG_DESCRICAO FROM NEGOCIA WHERE NEG_TIPO = 'C' ORDER BY NEG_DESCRICAO")))
    lista << itens::texto(r, "NEG_DESCRICAO");
  const auto inf = venda_.linhaParametros("INF_CLIENTE");
  preenche(Lk_Negocia, lista, inf ? itens::texto(*inf, "NEGOCIACAO") : QString());
}

// Goes from the logged user to the REPRESE row, and from its code to that salesperson's price
// types in REPT_ID order. No default is passed, so the first of them is preselected.
void TFNegociaB::tiposPreco() {
  Database& db = venda_.db();
  QStringList lista;
  const auto representante =
      db.selectFirst(QStringLiteral("REP_CODIGO"), QStringLiteral("FROM REPRESE WHERE REP_USUARIO = :USUARIO"),
                     {{QStringLiteral("USUARIO"), venda_.sessao().UsuarioLogado}});
  if (representante)
    for (const Row& r : db.select(QStringLiteral("SELECT REPT_PRECODESC FROM REPRESETPRECOS WHERE REPT_CODIGO = "
                                                 ":REPRESE ORDER BY REPT_ID, REPT_PRECODESC"),
                                  {{QStringLiteral("REPRESE"), itens::texto(*representante, "REP_CODIGO")}}))
      lista << itens::texto(r, "REPT_PRECODESC");
  // Reached with an empty list both by a user who is no salesperson and by a salesperson without
  // price types; both get the whole TPRECOS table.
  if (lista.isEmpty())
    for (const Row& r : db.select(QStringLiteral("SELECT PRE_DESCRICAO FROM TPRECOS ORDER BY PRE_DESCRICAO")))
      lista << itens::texto(r, "PRE_DESCRICAO");
  preenche(cmbTipoPreco, lista, QString());
}

// A price for deferred payment is refused to a customer whose type blocks credit sales.
bool TFNegociaB::bloqueiaPrazo() {
  // Returns true when the price is refused, after telling the operator. The price type is looked
  // up by its description, the text shown in the list.
  Database& db = venda_.db();
  const auto preco =
      db.selectFirst(QStringLiteral("PRE_INDICE"), QStringLiteral("FROM TPRECOS WHERE PRE_DESCRICAO = :D"),
                     {{QStringLiteral("D"), cmbTipoPreco->currentText()}});
  // An index above 1 marks a deferred price: 1 passes here, 1.05 goes on to the customer check. A
  // description not found in TPRECOS passes too.
  if (!preco || !(itens::numero(*preco, "PRE_INDICE") > 1)) return false;
  // The customer set for the negotiation goes before the one typed in the sale form; blanks alone
  // count as not set.
  const QString cliente = venda_.sale.ClienteNegociacao.trimmed().isEmpty() ? venda_.VPedv_Cliente->text().trimmed()
                                                                            : venda_.sale.ClienteNegociacao.trimmed();
  const auto tipo = db.selectFirst(
      QStringLiteral("T.TIP_BLOQUEIAVENDAPRAZO"),
      QStringLiteral("FROM CLIENTE C JOIN TIPOCLIENTE T ON T.TIP_CODIGO = C.CLI_TIPOCLIENTE WHERE C.CLI_CODIGO = :C"),
      {{QStringLiteral("C"), cliente}});
  // The inner join gives no row for an unknown customer or one without a customer type, and such a
  // customer is not blocked.
  if (!tipo || itens::texto(*tipo, "TIP_BLOQUEIAVENDAPRAZO") != u"True") return false;
  vd::messageBox(QStringLiteral("Não é possível utilizar um Tipo de Preço à prazo para este cliente, pois ele está "
                                "relacionado a um Tipo de Cliente que Bloqueia Venda à Prazo!"),
                 QStringLiteral("VENDRINO"), vd::BoxIcon::Error);
  // The dialog stays open, so the focus goes to the list that has to be changed.
  cmbTipoPreco->setFocus();
  return true;
}

// The checks of a Funcional Card sale; true when the import may start.
bool TFNegociaB::funcionalCard() {
  // The checks run in a fixed order and stop at the first failure, each with its own message, so
  // the operator sees one problem at a time.
  const auto linhas = linhasImpfis();
  if (!linhas) {
    ::funcoes::MensagemSistema(QStringLiteral("O arquivo IMPFIS não existe, entre em contato com o suporte"));
    return false;
  }
  // Counts lines from 1, as the calls below do: linha(13) is entry 12 of the list. A number past
  // the end reads as an empty line, so a short file does not fail here.
  auto linha = [&](int n) { return n <= linhas->size() ? (*linhas)[n - 1] : QString(); };
  // Kept for later: it also decides the wording of the parameter message further down.
  const bool doUsuario = ::funcoes::TemPermissao(venda_.sessao().UsuarioLogado, kDireitoFuncional);
  // The supervisor's password is asked for only when the user lacks the right; the short circuit
  // skips it otherwise.
  if (!doUsuario && !::funcoes::PedeSenhaSupervisor(kDireitoFuncional).Liberado) {
    ::funcoes::MensagemSistema(QStringLiteral(
        "Usuário sem permissão para vender com Funcional Card - (4.19.02.028 - Permite Vender com Funcional Card)"));
    return false;
  }
  if (linha(13).mid(18, 5).trimmed() == u"1") {
    ::funcoes::MensagemSistema(QStringLiteral(
        "Existe um parâmetro que irá influenciar no FUNCIONAL CARD. Verifique no programa EcfSetup.exe na aba "
        "Balcão> Aba PDV> se o campo \"Ir para produto após venda\" esta marcado e descarque esse campo."));
    return false;
  }
  const QString pasta = linha(54).mid(17, 100).trimmed();
  // The setting holds a Windows path. The mapped one is used to look at the disk, while the
  // messages show the path as configured.
  const QString local = vd::mapWindowsPath(pasta);
  if (pasta.isEmpty() || !QFileInfo(local).isDir()) {
    ::funcoes::MensagemSistema(QStringLiteral(
        "A pasta log do Vuvovevu não foi localizada, se caso a pasta existir, vericar se o programa EcfSetup.exe "
        "esta configurado corretamente na: Aba Balcão> Aba Farmácia> Aba Funcional Card colocar o caminho da pasta "
        "log."));
    return false;
  }
  // One file per day, named by the program's clock: on 5 March 2024 the name is "IF050324", and
  // ".TXT" is added for the test. Without today's file there is no sale to import.
  const QString arquivo = QStringLiteral("IF") + vd::clock().now().date().toString(QStringLiteral("ddMMyy"));
  if (!QFileInfo::exists(QDir(local).filePath(arquivo + QStringLiteral(".TXT")))) {
    ::funcoes::MensagemSistema(
        QStringLiteral("O arquivo TXT da venda do FUNCIONAL CARD não foi encontrado, possivelmente não foi realizado "
                       "nenhuma venda hoje. O local correto para estar o arquivo é: ") +
        pasta + QStringLiteral(" e o nome dele deve ser: ") + arquivo +
        QStringLiteral(".TXT. Lembrando que é gerado um arquivo por dia de venda. Caso todos os dados esteja correto, "
                       "entre em contato com o suporte!"));
    return false;
  }
  Database& db = venda_.db();
  const auto parametro = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM PARAMG WHERE PARG_CODIGO = :codigo"),
                                        {{QStringLiteral("codigo"), QStringLiteral("4.18.238")}});
  // A missing row counts as switched off, as does a status other than exactly "Sim".
  if (!parametro || itens::texto(*parametro, "PARG_STATUS") != u"Sim") {
    const QString codigo = parametro ? itens::texto(*parametro, "PARG_CODIGO") : QStringLiteral("4.18.238");
    const QString inicio = doUsuario ? kParametrosDesmarcados + QStringLiteral(" Por Favor, verifique o parâmetro: ")
                                     : kParametrosDesmarcados + QStringLiteral("\rPor Favor, verifique o parâmetro: ");
    const QString nome = parametro ? itens::texto(*parametro, doUsuario ? "PARG_NOME" : "PARG_STATUS") : QString();
    ::funcoes::MensagemSistema(inicio + codigo + QStringLiteral(" - ") + nome +
                               QStringLiteral(" em Utilitários> Parâmetros do Sistema> Aba Parâmetros Gerais e busque "
                                              "por esse paramentro e altere seu valor para \"Sim\""));
    return false;
  }
  const auto inf = db.selectFirst(QStringLiteral("VLRUNITARIO"), QStringLiteral("FROM INF_CLIENTE"));
  const auto paramp = db.selectFirst(QStringLiteral("PAR_ALTERAQTDE"), QStringLiteral("FROM PARAMP"));
  // Both options must read exactly "True"; a table without a row counts as unmarked.
  if (!inf || !paramp || itens::texto(*inf, "VLRUNITARIO") != u"True" ||
      itens::texto(*paramp, "PAR_ALTERAQTDE") != u"True") {
    ::funcoes::MensagemSistema(
        kParametrosDesmarcados +
        QStringLiteral("\rPor Favor, verifique os parâmetros: \"Alteração de Valores:Qtde\" e \"Alteração de "
                       "Valores:Vlr Unitário\" em Utilitários> Parâmetros do Sistema> Aba Venda Balcão"));
    return false;
  }
  return true;
}

// Stores the price type on each click, ahead of the checks. A refused check returns without
// done(), so the dialog stays open for another choice, and the next click overwrites the stored
// type.
void TFNegociaB::btnOKClick() {
  venda_.sale.TipoPrecoNegociacao = cmbTipoPreco->currentText();
  if (bloqueiaPrazo()) return;
  if (Lk_Negocia->currentText() != kFuncionalCard) {
    done(vd::mrOk);
    return;
  }
  if (!funcionalCard()) return;
  ::funcoes::contexto().VendaFuncionalCard = true;
  // The Funcional Card flag is set before this screen opens, so it is already visible there. The
  // dialog then closes with OK without looking at what the screen did.
  venda_.telas.abre(QStringLiteral("TFFuncionalCard"));
  done(vd::mrOk);
}

// The lists are read after the dialog has ended but before `d` is destroyed with its widgets. The
// result code is not tested: the current entries are handed over however it ended, and an empty
// list gives an empty text.
void AbreNegociaB(TFVendaRiziza& venda) {
  TFNegociaB d(venda);
  vd::dialogHost().exec(d);
  venda.sale.Negociacao = d.Lk_Negocia->currentText();
  venda.sale.TabelaPrecoIndice = d.cmbTipoPreco->currentText();
}

}  // namespace riziza
