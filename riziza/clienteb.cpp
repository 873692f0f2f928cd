/*
 * Runs the customer form of the counter sale, both for adding customers and for editing stored
 * ones. Control follows the focus: eventFilter turns moves into and out of four fields into calls
 * of the Enter and Exit methods. Entering the code proposes the next one and clears the form;
 * entering the name looks the code up, sets existente_ and enables gravar; gravarClick relies on
 * existente_ to choose between update and insert. colunas gives both the same values from the
 * widgets. After a save the form goes back to the code field, so one opening can register several
 * customers.
 */
#include "riziza/clienteb.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/data/dberror.h"
#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/texto.h"

namespace riziza {

namespace {

const QString kModulo = QStringLiteral("Venda Balcão ");

// Strips the punctuation of codes and phone numbers: "12.345-678" becomes "12345678".
// VCli_CepEnter also uses it to tell an untouched date mask, which holds separators but no digits,
// from one partly filled.
QString digitos(const QString& s) {
  QString d;
  for (QChar c : s)
    if (c.isDigit()) d += c;
  return d;
}

// Trims the column's text, so padding in the database does not spoil comparisons such as the one
// with "J" or the searches in the lists.
QString texto(const Row& r, const char* coluna) {
  return asText(r.value(QString::fromLatin1(coluna))).trimmed();
}

QComboBox* lista(QWidget* pai, const char* nome, const QStringList& itens = {}) {
  auto* c = new QComboBox(pai);
  c->setObjectName(QString::fromLatin1(nome));
  c->addItems(itens);
  return c;
}

}  // namespace

// Lays out the form and fills its lists from the database. The widgets are created in the order
// the operator fills them, which is also Qt's default Tab order, and the focus checks count on it:
// the date is checked on entering VCli_Cep, the next field.
TFClienteB::TFClienteB(TFVendaRiziza& venda, QWidget* parent) : vd::SuiteDialog(parent), venda_(venda) {
  setObjectName(QStringLiteral("FClienteB"));
  setWindowTitle(QStringLiteral("[0975] VENDRINO - Cadastro de Clientes"));
  auto* topo = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  topo->addLayout(campos);
  auto edit = [&](const char* nome, const char* rotulo, int tamanho, bool maiusculas) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(tamanho);
    if (maiusculas) vd::forceUpperCase(e);
    campos->addRow(QString::fromUtf8(rotulo), e);
    return e;
  };
  VCli_Codigo = edit("VCli_Codigo", "&Código", 6, false);
  VCli_Razao = edit("VCli_Razao", "Nome/Razão Social", 50, true);
  VCli_Endereco = edit("VCli_Endereco", "Endereço", 50, true);
  VCli_Numero = edit("VCli_Numero", "Número", 10, false);
  VCli_Bairro = edit("VCli_Bairro", "Bairro", 40, true);
  VCli_Cidade = lista(this, "VCli_Cidade");
  campos->addRow(QStringLiteral("Cidade"), VCli_Cidade);
  VCli_Fundacao = edit("VCli_Fundacao", "Nascimento", 10, false);
  VCli_Fundacao->setInputMask(QStringLiteral("99/99/9999;_"));
  VCli_Cep = edit("VCli_Cep", "Cep", 10, false);
  VCli_Estado =
      lista(this, "VCli_Estado", {"AC", "AL", "AM", "AP", "BA", "DF", "ES", "EX", "GO", "MA", "MG", "MS", "MT", "PA",
                                  "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"});
  campos->addRow(QStringLiteral("Estado"), VCli_Estado);
  auto* pessoa = new QHBoxLayout;
  juridica = new QRadioButton(QStringLiteral("Jurídica"), this);
  juridica->setObjectName(QStringLiteral("juridica"));
  juridica->setChecked(true);
  fisica = new QRadioButton(QStringLiteral("Física"), this);
  fisica->setObjectName(QStringLiteral("fisica"));
  pessoa->addWidget(juridica);
  pessoa->addWidget(fisica);
  campos->addRow(pessoa);
  VCli_CGCCPF = edit("VCli_CGCCPF", "CNPJ/CPF", 18, false);
  VCli_IE = edit("VCli_IE", "Inscrição Estadual/RG", 20, true);
  VCli_Telefone = edit("VCli_Telefone", "Telefone", 14, false);
  VCli_Email = edit("VCli_Email", "E-Mail", 255, false);
  // The blank first entry stands for no answer. It is also index 0, where limpa and
  // VCli_RazaoEnter put the list when there is nothing to select.
  VCli_Conhecimento = lista(
      this, "VCli_Conhecimento",
      {"", "BANNER", "BRINDES", "EVENTOS", "FAIXA", "INDICAÇÕES", "JORNAL", "PANFLETO", "RÁDIO", "REVISTA", "T.V."});
  campos->addRow(QStringLiteral("Como tomou conhecimento da Loja?"), VCli_Conhecimento);
  VCli_CodCompra = edit("VCli_CodCompra", "Tipo de Compra", 4, false);
  PTipoCompra = new QLabel(this);
  PTipoCompra->setObjectName(QStringLiteral("PTipoCompra"));
  campos->addRow(QString(), PTipoCompra);
  Edt_TipoCliente = lista(this, "Edt_TipoCliente");
  campos->addRow(QStringLiteral("Tipo de Cliente"), Edt_TipoCliente);
  PTipoCliente = new QLabel(this);
  PTipoCliente->setObjectName(QStringLiteral("PTipoCliente"));
  campos->addRow(QString(), PTipoCliente);
  // The group box is the parent of its two radio buttons, which makes them exclusive between
  // themselves. With the dialog as parent they would join juridica and fisica in one group, and
  // choosing "Atacado" would clear the person type.
  auto* tipo = new QGroupBox(QStringLiteral("Tipo"), this);
  auto* t = new QHBoxLayout(tipo);
  VVarejo = new QRadioButton(QStringLiteral("&Varejo"), tipo);
  VVarejo->setObjectName(QStringLiteral("VVarejo"));
  VVarejo->setChecked(true);
  VAtacado = new QRadioButton(QStringLiteral("&Atacado"), tipo);
  VAtacado->setObjectName(QStringLiteral("VAtacado"));
  t->addWidget(VVarejo);
  t->addWidget(VAtacado);
  campos->addRow(tipo);
  VCli_Referencias = new QPlainTextEdit(this);
  VCli_Referencias->setObjectName(QStringLiteral("VCli_Referencias"));
  campos->addRow(QStringLiteral("Referências"), VCli_Referencias);
  auto* botoes = new QHBoxLayout;
  gravar = new QPushButton(QStringLiteral("Gravar"), this);
  gravar->setObjectName(QStringLiteral("gravar"));
  // Starts disabled; VCli_RazaoEnter enables it once there is a code and existente_ has been
  // worked out for it.
  gravar->setEnabled(false);
  sair = new QPushButton(QStringLiteral("Sair"), this);
  sair->setObjectName(QStringLiteral("sair"));
  sair->setAutoDefault(false);
  botoes->addWidget(gravar);
  botoes->addWidget(sair);
  topo->addLayout(botoes);
  vd::connectGuarded(gravar, &QPushButton::clicked, this, [this](auto&&...) { gravarClick(); });
  vd::connectGuarded(sair, &QPushButton::clicked, this, [this](auto&&...) { done(vd::mrOk); });
  // Only these four fields are watched, so a new focus or key rule for another field also needs
  // that field added here.
  for (QWidget* w : {static_cast<QWidget*>(VCli_Codigo), static_cast<QWidget*>(VCli_Razao),
                     static_cast<QWidget*>(VCli_Cep), static_cast<QWidget*>(VCli_IE)})
    w->installEventFilter(this);
  preencheCidades();
  preencheTiposCliente();
  // Without this the list would start at its first entry, "AC". limpa puts the same default back
  // for each new customer.
  VCli_Estado->setCurrentText(QStringLiteral("SP"));
}

// Filters the keys of VCli_IE and runs the focus rules. A dropped key returns true and ends there;
// focus events go on to the base class after the rules have run, so the field still handles them.
bool TFClienteB::eventFilter(QObject* alvo, QEvent* evento) {
  const auto tipo = evento->type();
  if (alvo == VCli_IE && tipo == QEvent::KeyPress) {
    // Digits, the letters of "ISENTO" and Backspace; anything else is dropped.
    const auto* k = static_cast<QKeyEvent*>(evento);
    const QString t = k->text().toUpper();
    // Keys that give no text, such as the arrows, and Backspace must pass, or the field could not
    // be moved through or corrected.
    const bool navegacao = t.isEmpty() || k->key() == Qt::Key_Backspace;
    // The text was put in upper case above, so a typed "i" passes as "I", and the field itself
    // turns it into upper case.
    if (!navegacao && !(t.size() == 1 && (t[0].isDigit() || QStringLiteral("EINOST").contains(t[0])))) return true;
    return false;
  }
  if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
    // The code is proposed when the operator moves into it; the dialog's own moves propose it themselves.
    const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
    const bool operador = motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
                          motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason;
    // The guard wraps the handlers because they query the database and an exception must not
    // travel out through Qt's event delivery.
    vd::runGuarded([&] {
      if (alvo == VCli_Codigo && tipo == QEvent::FocusIn && operador) VCli_CodigoEnter();
      if (alvo == VCli_Codigo && tipo == QEvent::FocusOut) VCli_CodigoExit();
      if (alvo == VCli_Razao && tipo == QEvent::FocusIn) VCli_RazaoEnter();
      if (alvo == VCli_Cep && tipo == QEvent::FocusIn) VCli_CepEnter();
      if (alvo == VCli_IE && tipo == QEvent::FocusOut) VCli_IEExit();
    });
  }
  return vd::SuiteDialog::eventFilter(alvo, evento);
}

// Rebuilds the list in sorted upper case and selects again the city that was showing. The current
// text is taken first because clear would lose it.
void TFClienteB::preencheCidades() {
  const QString atual = VCli_Cidade->currentText();
  QStringList cidades;
  for (const Row& r : venda_.db().select(QStringLiteral("SELECT CID_DESCRICAO FROM CIDADE")))
    cidades << texto(r, "CID_DESCRICAO").toUpper();
  cidades.sort();
  VCli_Cidade->clear();
  VCli_Cidade->addItem(QString());
  VCli_Cidade->addItems(cidades);
  // The blank entry shifts the list by one, so a city at position 2 of the sorted names is entry
  // 3. One that is not found gives -1, which becomes 0, the blank entry.
  VCli_Cidade->setCurrentIndex(std::max(0, int(cidades.indexOf(atual)) + 1));
}

void TFClienteB::preencheTiposCliente() {
  Edt_TipoCliente->clear();
  Edt_TipoCliente->addItem(QString());
  for (const Row& r : venda_.db().select(QStringLiteral("SELECT TIP_CODIGO FROM TIPOCLIENTE")))
    Edt_TipoCliente->addItem(texto(r, "TIP_CODIGO").toUpper());
}

// Tells three cases apart: 0 when there is no customer yet, the number when the highest code is
// numeric, and nullopt when it is not. textoUltimo, if given, receives the text in all three, so
// the caller can quote it in its warning.
std::optional<int> TFClienteB::ultimoCodigo(QString* textoUltimo) const {
  const auto r = venda_.db().selectFirst(QStringLiteral("MAX(CLI_CODIGO) AS ULTIMO"), QStringLiteral("FROM CLIENTE"));
  const QString ultimo = r ? texto(*r, "ULTIMO") : QString();
  if (textoUltimo) *textoUltimo = ultimo;
  if (ultimo.isEmpty()) return 0;
  bool ok = false;
  const int n = ultimo.toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

// Only warns; the callers choose what follows. VCli_CodigoEnter goes on with "000001", while
// VCli_CodigoExit sends the focus back to the code.
void TFClienteB::avisoUltimoInvalido(const QString& ultimo) const {
  ::funcoes::MensagemSistema(QStringLiteral("ATENÇÃO! O Código \"") + ultimo +
                             QStringLiteral("\", que pertence ao último cliente cadastrado é invalido! Verifique!"));
}

// Leaves VCli_Codigo alone, because VCli_CodigoEnter has just written the proposed code there.
void TFClienteB::limpa() {
  for (QLineEdit* e : {VCli_Razao, VCli_Endereco, VCli_Numero, VCli_Bairro, VCli_Fundacao, VCli_Cep, VCli_CGCCPF,
                       VCli_IE, VCli_Telefone, VCli_Email, VCli_CodCompra})
    e->clear();
  VCli_Referencias->clear();
  PTipoCompra->clear();
  PTipoCliente->clear();
  VCli_Cidade->setCurrentIndex(0);
  VCli_Conhecimento->setCurrentIndex(0);
  Edt_TipoCliente->setCurrentIndex(0);
  VCli_Estado->setCurrentText(QStringLiteral("SP"));
  VVarejo->setChecked(true);
}

// Begins a new customer. Saving is disabled and existente_ reset first, so the state of the
// customer shown before cannot decide how the next one is saved; VCli_RazaoEnter sets both again.
void TFClienteB::VCli_CodigoEnter() {
  gravar->setEnabled(false);
  existente_ = false;
  QString ultimo;
  const auto n = ultimoCodigo(&ultimo);
  if (!n) avisoUltimoInvalido(ultimo);
  // With "000120" as the highest code this proposes "000121". An empty table gives 0 and so
  // "000001", the same text used when the highest code cannot be read.
  VCli_Codigo->setText(QStringLiteral("%1").arg(n ? *n + 1 : 1, 6, 10, QChar(u'0')));
  limpa();
}

// Normalises the typed code and refuses one that would leave a gap. The result tells whether the
// code was accepted; on a refusal the focus has already been sent back to the field.
bool TFClienteB::VCli_CodigoExit() {
  const QString typed = VCli_Codigo->text().trimmed();
  bool numerico = false;
  const int codigo = typed.toInt(&numerico);
  if (!typed.isEmpty() && numerico) VCli_Codigo->setText(::funcoes::CompletaZeros(typed, 6));
  QString ultimo;
  const auto n = ultimoCodigo(&ultimo);
  if (!n) {
    avisoUltimoInvalido(ultimo);
    VCli_Codigo->setFocus();
    return false;
  }
  // With 120 as the highest number, 121 is accepted and 122 refused, while any lower number passes
  // so that a stored customer can be opened. In an empty table the first code may be any number.
  if (*n > 0 && numerico && codigo > *n + 1) {
    ::funcoes::MensagemSistema(QStringLiteral("Não é permitido pular código de cliente!"));
    VCli_Codigo->setFocus();
    return false;
  }
  return true;
}

// Decides whether the form edits or adds. A code found in CLIENTE loads its row and marks it as
// existing; one not found leaves the fields as they are, ready for a new customer.
void TFClienteB::VCli_RazaoEnter() {
  const QString codigo = VCli_Codigo->text().trimmed();
  if (codigo.isEmpty()) {
    ::funcoes::MensagemSistema(QStringLiteral("Código do Cliente está em branco,\rFavor informar um código."));
    VCli_Codigo->setFocus();
    return;
  }
  // The types are read again before the row is loaded, since rebuilding the list resets its
  // selection and would undo the choice made further down.
  preencheTiposCliente();
  VCli_Codigo->setText(::funcoes::CompletaZeros(codigo, 6));
  gravar->setEnabled(true);
  Database& db = venda_.db();
  const auto c = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                {{QStringLiteral("C"), VCli_Codigo->text()}});
  // Set before the early return, so a code with no row also clears the mark left by an earlier
  // one.
  existente_ = c.has_value();
  if (!c) return;
  VCli_Razao->setText(texto(*c, "CLI_RAZAO"));
  VCli_Endereco->setText(texto(*c, "CLI_ENDERECO"));
  VCli_Numero->setText(texto(*c, "CLI_NUMERO"));
  const QDate fundacao = asDate(c->value(QStringLiteral("CLI_FUNDACAO")));
  VCli_Fundacao->setText(fundacao.isValid() ? fundacao.toString(QStringLiteral("dd/MM/yyyy")) : QString());
  VCli_Bairro->setText(texto(*c, "CLI_BAIRRO"));
  // The list holds upper-case names, so the stored city is raised to match. A city that is not in
  // the list shows as the blank entry.
  VCli_Cidade->setCurrentIndex(std::max(0, VCli_Cidade->findText(texto(*c, "CLI_CIDADE").toUpper())));
  VCli_Cep->setText(texto(*c, "CLI_CEP"));
  VCli_Estado->setCurrentText(texto(*c, "CLI_ESTADO"));
  VCli_Conhecimento->setCurrentIndex(std::max(0, VCli_Conhecimento->findText(texto(*c, "CLI_CONHECIMENTO"))));
  (texto(*c, "CLI_TIPOCGCCPF") == u"J" ? juridica : fisica)->setChecked(true);
  VCli_CGCCPF->setText(texto(*c, "CLI_CGCCPF"));
  VCli_IE->setText(texto(*c, "CLI_IE"));
  VCli_Telefone->setText(texto(*c, "CLI_TELEFONE"));
  VCli_Email->setText(texto(*c, "CLI_EMAIL"));
  Edt_TipoCliente->setCurrentIndex(std::max(0, Edt_TipoCliente->findText(texto(*c, "CLI_TIPOCLIENTE"))));
  // CLIENTE holds just the type's code; the description beside the list comes from TIPOCLIENTE,
  // and is blank when the code has no row there.
  const auto tipoCliente =
      db.selectFirst(QStringLiteral("TIP_DESCRICAO"), QStringLiteral("FROM TIPOCLIENTE WHERE TIP_CODIGO = :T"),
                     {{QStringLiteral("T"), texto(*c, "CLI_TIPOCLIENTE")}});
  PTipoCliente->setText(tipoCliente ? texto(*tipoCliente, "TIP_DESCRICAO") : QString());
  VCli_CodCompra->setText(texto(*c, "CLI_TIPOCOMPRA"));
  const auto tipoCompra =
      db.selectFirst(QStringLiteral("TC_DESCRICAO"), QStringLiteral("FROM TIPOCOMPRA WHERE TC_CODIGO = :T"),
                     {{QStringLiteral("T"), texto(*c, "CLI_TIPOCOMPRA")}});
  PTipoCompra->setText(tipoCompra ? texto(*tipoCompra, "TC_DESCRICAO") : QString());
  (texto(*c, "CLI_ATACADOVAREJO") == u"A" ? VAtacado : VVarejo)->setChecked(true);
  // The references live in their own table under the same customer code. A customer may have no
  // row there, and then the box is emptied.
  const auto com =
      db.selectFirst(QStringLiteral("CLI_REFERENCIAS"), QStringLiteral("FROM CLICOM WHERE CLI_CODIGO = :C"),
                     {{QStringLiteral("C"), VCli_Codigo->text()}});
  VCli_Referencias->setPlainText(com ? asText(com->value(QStringLiteral("CLI_REFERENCIAS"))) : QString());
}

// Checks the date of birth when the operator reaches the next field. A blank date is allowed;
// 31/02 or a partly typed date brings the focus back to VCli_Fundacao.
bool TFClienteB::VCli_CepEnter() {
  const QString data = VCli_Fundacao->text();
  if (digitos(data).isEmpty()) return true;
  if (QDate::fromString(data, QStringLiteral("dd/MM/yyyy")).isValid()) return true;
  ::funcoes::MensagemSistema(QStringLiteral("Data Inválida,\rFavor informar uma data válida."));
  VCli_Fundacao->setFocus();
  return false;
}

// Accepts "ISENTO" or digits alone, and also an empty field, because the pattern matches zero
// digits. The key filter lets single letters of that word through, so "12I" can be typed and is
// refused here.
bool TFClienteB::VCli_IEExit() {
  const QString ie = VCli_IE->text().trimmed();
  static const QRegularExpression soDigitos(QStringLiteral("^[0-9]*$"));
  if (ie == u"ISENTO" || soDigitos.match(ie).hasMatch()) return true;
  ::funcoes::MensagemSistema(QStringLiteral("Inscrição estadual inválida! Use apenas números ou então \"ISENTO\""));
  VCli_IE->setFocus();
  VCli_IE->selectAll();
  return false;
}

// The columns that insert and update have in common, read from the widgets at the moment of the
// call. The code is not among them: the insert adds it as a column and the update uses it as the
// key.
std::vector<std::pair<QString, QVariant>> TFClienteB::colunas() const {
  std::vector<std::pair<QString, QVariant>> c = {
      {QStringLiteral("CLI_RAZAO"), VCli_Razao->text()},
      {QStringLiteral("CLI_ENDERECO"), VCli_Endereco->text()},
      {QStringLiteral("CLI_NUMERO"), VCli_Numero->text()},
      {QStringLiteral("CLI_BAIRRO"), VCli_Bairro->text()},
      {QStringLiteral("CLI_CONHECIMENTO"), VCli_Conhecimento->currentText()},
      {QStringLiteral("CLI_CIDADE"), VCli_Cidade->currentText().toUpper()},
      {QStringLiteral("CLI_CEP"), digitos(VCli_Cep->text()).left(8)},
      {QStringLiteral("CLI_ESTADO"), VCli_Estado->currentText()},
      {QStringLiteral("CLI_TIPOCGCCPF"), juridica->isChecked() ? QStringLiteral("J") : QStringLiteral("F")},
      {QStringLiteral("CLI_CGCCPF"), digitos(VCli_CGCCPF->text())},
      {QStringLiteral("CLI_IE"), VCli_IE->text()},
      {QStringLiteral("CLI_TELEFONE"), digitos(VCli_Telefone->text())},
      {QStringLiteral("CLI_ATIVO"), QStringLiteral("True")},
      {QStringLiteral("CLI_EMAIL"), VCli_Email->text()},
      {QStringLiteral("CLI_TIPOCLIENTE"), Edt_TipoCliente->currentText()},
      {QStringLiteral("CLI_TIPOCOMPRA"), VCli_CodCompra->text()},
      {QStringLiteral("CLI_EMPRESA"), venda_.sessao().Empresa},
      {QStringLiteral("CLI_ATACADOVAREJO"), VAtacado->isChecked() ? QStringLiteral("A") : QStringLiteral("V")},
      {QStringLiteral("CLI_INDISPONIVEL"), QStringLiteral("False")}};
  const QDate fundacao = QDate::fromString(VCli_Fundacao->text(), QStringLiteral("dd/MM/yyyy"));
  // An unreadable or blank date is left out rather than sent as null, so an update does not touch
  // the stored one.
  if (fundacao.isValid()) c.emplace_back(QStringLiteral("CLI_FUNDACAO"), fundacao);
  return c;
}

// Inserts the customer and its references together and returns the code really used, which may
// differ from the one typed. The catch stands outside the transaction, so each new attempt starts
// a fresh one.
QString TFClienteB::insereNovo(const QString& digitado) {
  Database& db = venda_.db();
  QString codigo = digitado;
  for (int tentativa = 0;; ++tentativa) {
    try {
      db.transaction([&] {
        auto c = colunas();
        c.emplace_back(QStringLiteral("CLI_CODIGO"), codigo);
        c.emplace_back(QStringLiteral("CLI_DADOSCLICUPOM"), QStringLiteral("True"));
        db.insere(QStringLiteral("CLIENTE"), c);
        // An existing references row of the code is kept as it is.
        if (!db.selectFirst(QStringLiteral("CLI_CODIGO"), QStringLiteral("FROM CLICOM WHERE CLI_CODIGO = :C"),
                            {{QStringLiteral("C"), codigo}}))
          db.insere(QStringLiteral("CLICOM"), {{QStringLiteral("CLI_CODIGO"), codigo},
                                               {QStringLiteral("CLI_REFERENCIAS"), VCli_Referencias->toPlainText()}});
      });
      return codigo;
    } catch (const vd::DbError& e) {
      // Another station saved a customer under this code since it was proposed: the next free code, never
      // the other customer's row.
      const bool corrida = e.code() == vd::DbErrorCode::KeyViolation || e.code() == vd::DbErrorCode::RecordLocked;
      if (!corrida || tentativa >= 100) throw;
      const auto n = ultimoCodigo(nullptr);
      // Taking the larger of the two numbers guarantees progress. If "000121" clashes while the
      // highest code read is still 120, because the other station's row is not yet visible,
      // max(120, 121) + 1 gives "000122" instead of trying 121 again.
      codigo = QStringLiteral("%1").arg(std::max(n.value_or(0), codigo.toInt()) + 1, 6, 10, QChar(u'0'));
    }
  }
}

// Saves the form as an update or an insert, writes the audit line and prepares the form for the
// next customer. An exception from the save skips all that follows it, so the typed data stay on
// the screen and no audit line is written.
void TFClienteB::gravarClick() {
  if (!VCli_Email->text().trimmed().isEmpty()) ::funcoes::ValidaEmailCampo(VCli_Email);
  Database& db = venda_.db();
  const QString codigo = VCli_Codigo->text().trimmed();
  QString gravado = codigo, auditoria;
  // The mark belongs to the code on the form: entering the code field disables gravar, and
  // entering the name works out the mark before a save is possible again.
  if (existente_) {
    ::funcoes::ExigePermissao(QStringLiteral("1.07.09.008"));
    // The customer and its references change together; a failure in the second statement must not
    // leave the first one stored.
    db.transaction([&] {
      auto c = colunas();
      // With this parameter at "Sim", each edit also sets the coupon data flag, the price type,
      // the charge-account flag and the due day, replacing whatever the customer had in them.
      if (::funcoes::ParametroIgual(QStringLiteral("4.18.298"), QStringLiteral("Sim"))) {
        c.emplace_back(QStringLiteral("CLI_DADOSCLICUPOM"), QStringLiteral("True"));
        c.emplace_back(QStringLiteral("CLI_TIPOPRECO"), QStringLiteral("PRAZO"));
        c.emplace_back(QStringLiteral("CLI_HABILITAMARCAR"), QStringLiteral("True"));
        c.emplace_back(QStringLiteral("CLI_DIAVENCIMENTO"), 30);
      }
      db.atualiza(QStringLiteral("CLIENTE"), c, {{QStringLiteral("CLI_CODIGO"), codigo}});
      const QVariantMap referencias{{QStringLiteral("C"), codigo},
                                    {QStringLiteral("R"), VCli_Referencias->toPlainText()}};
      // Zero rows updated means the customer has no references row yet, so one is inserted.
      if (db.exec(QStringLiteral("UPDATE CLICOM SET CLI_REFERENCIAS = :R WHERE CLI_CODIGO = :C"), referencias) == 0)
        db.insere(QStringLiteral("CLICOM"), {{QStringLiteral("CLI_CODIGO"), codigo},
                                             {QStringLiteral("CLI_REFERENCIAS"), VCli_Referencias->toPlainText()}});
    });
    auditoria = QStringLiteral("Edição de Cliente pelo Venda Balcão: ");
  } else {
    ::funcoes::ExigePermissao(QStringLiteral("1.07.08.007"));
    // From here on gravado, not codigo, is the customer's code. The message below tells the
    // operator when the two differ, and the audit line uses the stored one.
    gravado = insereNovo(codigo);
    if (gravado != codigo)
      ::funcoes::MensagemSistema(QStringLiteral("O código ") + codigo +
                                 QStringLiteral(" foi usado por outra estação; o cliente foi gravado com o código ") +
                                 gravado + QStringLiteral("."));
    auditoria = QStringLiteral("Inclusão de Cliente pelo Venda Balcão: ");
  }
  venda_.esqueceClienteDaVenda();
  venda_.gravacao->LogOperacao(venda_, QString(), gravado,
                               auditoria + gravado + QStringLiteral(" - ") + VCli_Razao->text(), kModulo);
  // On to the next customer: the next code is proposed and the form cleared.
  VCli_Codigo->setFocus(Qt::OtherFocusReason);
  // Called directly because the focus reason given above is not one eventFilter takes for the
  // operator's, so the proposal runs once. The focus moves first: disabling gravar while it held
  // the focus would make Qt pass the focus on by itself.
  VCli_CodigoEnter();
}

// The permission is asked at each opening, before the form is built. VCli_CodigoEnter runs before
// the dialog is shown, so it opens with a code proposed and the mark of an existing customer
// cleared.
void RegistraCadastroCliente(TFVendaRiziza& v) {
  v.telas.registra(QStringLiteral("TFClienteB"), [&v] {
    ::funcoes::ExigePermissao(QStringLiteral("4.19.03.003"));
    TFClienteB cadastro(v, &v);
    cadastro.VCli_CodigoEnter();
    vd::dialogHost().exec(cadastro);
  });
}

}  // namespace riziza
