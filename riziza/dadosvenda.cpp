/*
 * Records why a sale was made and for whom: reason, gift recipient, birthday and sex, in one
 * TELEMAR row per company, order and customer. When the sale already has an order number, Ok
 * writes the row at once. Without one, the values wait in a property of the sale form, marked with
 * their customer, until GravaDadosVendaPendentes is called with the number or
 * DescartaDadosVendaPendentes drops them. On opening, the dialog reads from the same two places,
 * so earlier entries come back in either case.
 */
#include "riziza/dadosvenda.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "riziza/entradaitens_p.h"
#include "riziza/gravacao_p.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"

namespace riziza {

namespace {

// The sale form keeps what waits for the order's number; a new sale forgets it.
constexpr const char* kPendentes = "DadosVendaPendentes";

// A property that was never set, or was cleared, converts to an empty map, so empty means that
// nothing waits.
QVariantMap pendentes(const TFVendaRiziza& venda) {
  return venda.property(kPendentes).toMap();
}

// The items are suggestions: other text can be typed, and NoInsert keeps it from being added to
// the list. Index and text are cleared because a filled combo box would otherwise start on its
// first item. The line edit exists only once the box is editable, so that call must come before
// forceUpperCase.
QComboBox* lista(QWidget* pai, const char* nome, const QStringList& itens, bool maiusculas) {
  auto* c = new QComboBox(pai);
  c->setObjectName(QString::fromLatin1(nome));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->addItems(itens);
  c->setCurrentIndex(-1);
  c->setEditText(QString());
  if (maiusculas) vd::forceUpperCase(c->lineEdit());
  return c;
}

// Numbers are padded to two digits, 1 as 01, because mostra cuts the birthday at fixed positions.
QStringList numeros(int ate) {
  QStringList l;
  for (int i = 1; i <= ate; ++i) l << QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
  return l;
}

// Picks the five data columns by name, which leaves out the TELE_CLIENTE that a waiting map also
// holds. That column is already in the key, and the insert would otherwise name it twice.
const std::vector<std::pair<QString, QVariant>> colunas(const QVariantMap& m) {
  std::vector<std::pair<QString, QVariant>> c;
  for (const char* nome : {"TELE_DATA", "TELE_MOTIVOC", "TELE_PRESENTEADO", "TELE_ANIVERSARIO", "TELE_SEXO"})
    c.emplace_back(QString::fromLatin1(nome), m.value(QString::fromLatin1(nome)));
  return c;
}

// Inserts or updates the row of (company, order, customer).
void grava(Database& db, const QString& empresa, const QString& pedido, const QString& cliente,
           const QVariantMap& valores) {
  const std::vector<std::pair<QString, QVariant>> chave{{QStringLiteral("TELE_EMPRESA"), empresa},
                                                        {QStringLiteral("TELE_PEDIDO"), pedido},
                                                        {QStringLiteral("TELE_CLIENTE"), cliente}};
  // The update is tried first, and only when it touches no row is one inserted from key and
  // values. Both run in one transaction, and saving again changes the existing row.
  db.transaction([&] {
    if (db.atualiza(QStringLiteral("TELEMAR"), colunas(valores), chave) > 0) return;
    auto linha = chave;
    for (auto& c : colunas(valores)) linha.push_back(c);
    db.insere(QStringLiteral("TELEMAR"), linha);
  });
}

}  // namespace

TFDadosVenda::TFDadosVenda(TFVendaRiziza& venda) : vd::SuiteDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FDadosVenda"));
  setWindowTitle(QStringLiteral("[0992] VENDRINO - Venda Balcão"));
  auto* topo = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Dados da Venda"), this);
  auto* campos = new QFormLayout(grupo);
  VTele_MotivoC =
      lista(grupo, "VTele_MotivoC",
            {QStringLiteral("ANIVERSÁRIO"), QStringLiteral("ANIVERSÁRIO DE CASAMENTO"),
             QStringLiteral("DIA DAS CRIANÇAS"), QStringLiteral("DIA DA MÃES"), QStringLiteral("DIA DOS PAIS"),
             QStringLiteral("DIA DOS NAMORADOS"), QStringLiteral("NATAL"), QStringLiteral("OUTROS")},
            true);
  VTele_Presenteado =
      lista(grupo, "VTele_Presenteado",
            {QStringLiteral("FILHO(A)"), QStringLiteral("SOBRINHO(A)"), QStringLiteral("MÃE"), QStringLiteral("PAI"),
             QStringLiteral("AVÔ"), QStringLiteral("AVÓ"), QStringLiteral("TIO(A)"), QStringLiteral("PRIMO(A)"),
             QStringLiteral("IRMÃO(Ã)"), QStringLiteral("AFILHADO(A)"), QStringLiteral("NAMORADO(A)"),
             QStringLiteral("CONJUGE"), QString()},
            true);
  campos->addRow(QStringLiteral("Motivo da Compra :"), VTele_MotivoC);
  campos->addRow(QStringLiteral("Presenteado(a)"), VTele_Presenteado);
  auto* aniversario = new QGroupBox(QStringLiteral("Aniversário do Presenteado"), grupo);
  auto* a = new QFormLayout(aniversario);
  VTele_Dia = lista(aniversario, "VTele_Dia", numeros(31), false);
  VTele_Mes = lista(aniversario, "VTele_Mes", numeros(12), false);
  a->addRow(QStringLiteral("Dia"), VTele_Dia);
  a->addRow(QStringLiteral("Mês"), VTele_Mes);
  campos->addRow(aniversario);
  VTele_Sexo = new QGroupBox(QStringLiteral("Sexo"), grupo);
  VTele_Sexo->setObjectName(QStringLiteral("VTele_Sexo"));
  auto* s = new QHBoxLayout(VTele_Sexo);
  Masculino = new QRadioButton(QStringLiteral("Masculino"), VTele_Sexo);
  Feminino = new QRadioButton(QStringLiteral("Feminino"), VTele_Sexo);
  s->addWidget(Masculino);
  s->addWidget(Feminino);
  campos->addRow(VTele_Sexo);
  topo->addWidget(grupo);
  auto* botoes = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("&Ok"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("&Cancelar"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  for (QPushButton* b : {BitBtn1, BitBtn2}) {
    // In a dialog, Enter would otherwise press an auto-default button.
    b->setAutoDefault(false);
    botoes->addWidget(b);
  }
  topo->addLayout(botoes);
  vd::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this](auto&&...) { BitBtn1Click(); });
  vd::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this](auto&&...) { done(vd::mrCancel); });
  LigaTeclasDialogo(*this, venda, {.escFecha = false, .proprias = {}});
  closeResult = vd::mrCancel;

  // What was recorded for this order and customer, or what waits for the order's number.
  const QString cliente = venda_.VPedv_Cliente->text().trimmed();
  // With an order number only the table is consulted, and without a stored row the fields stay
  // blank. Without a number, waiting values are shown only if they were typed for the customer now
  // on the sale.
  if (!venda_.sale.NumeroPedido.trimmed().isEmpty()) {
    const auto linha =
        venda_.db().selectFirst(QStringLiteral("*"),
                                QStringLiteral("FROM TELEMAR WHERE TELE_EMPRESA = :E AND TELE_PEDIDO = :P AND "
                                               "TELE_CLIENTE = :C"),
                                {{QStringLiteral("E"), venda_.sessao().Empresa},
                                 {QStringLiteral("P"), venda_.sale.NumeroPedido},
                                 {QStringLiteral("C"), cliente}});
    if (linha) mostra(*linha);
  } else if (const QVariantMap p = pendentes(venda_); p.value(QStringLiteral("TELE_CLIENTE")).toString() == cliente) {
    mostra(p);
  }
}

// The birthday is text of the form day/month: 07/12 gives 07 from position 0 and 12 from position
// 3, skipping the slash. Any sex other than M, a missing one included, checks Feminino.
void TFDadosVenda::mostra(const QVariantMap& linha) {
  VTele_MotivoC->setEditText(itens::texto(linha, "TELE_MOTIVOC"));
  VTele_Presenteado->setEditText(itens::texto(linha, "TELE_PRESENTEADO"));
  const QString aniversario = itens::texto(linha, "TELE_ANIVERSARIO");
  VTele_Dia->setEditText(aniversario.mid(0, 2));
  VTele_Mes->setEditText(aniversario.mid(3, 2));
  (itens::texto(linha, "TELE_SEXO") == u"M" ? Masculino : Feminino)->setChecked(true);
}

void TFDadosVenda::BitBtn1Click() {
  const QString cliente = venda_.VPedv_Cliente->text().trimmed();
  // Texts are cut to thirty characters and the birthday to five, so free typing in the combo boxes
  // cannot exceed those lengths. Day 07 and month 12 are joined as 07/12, the form mostra takes
  // apart again.
  const QVariantMap valores{
      {QStringLiteral("TELE_DATA"), gravacao::dataTrabalho(venda_)},
      {QStringLiteral("TELE_MOTIVOC"), VTele_MotivoC->currentText().left(30)},
      {QStringLiteral("TELE_PRESENTEADO"), VTele_Presenteado->currentText().left(30)},
      {QStringLiteral("TELE_ANIVERSARIO"), (VTele_Dia->currentText() + u'/' + VTele_Mes->currentText()).left(5)},
      {QStringLiteral("TELE_SEXO"), Masculino->isChecked() ? QStringLiteral("M") : QStringLiteral("F")}};
  const QString pedido = venda_.sale.NumeroPedido.trimmed();
  if (pedido.isEmpty()) {
    // No order yet: the header writes the row when it takes its number.
    QVariantMap p = valores;
    // Marks whose data this is, so that a change of customer before the order is numbered does not
    // carry it over.
    p.insert(QStringLiteral("TELE_CLIENTE"), cliente);
    // Replaces whatever was waiting before; the sale holds one set at a time.
    venda_.setProperty(kPendentes, p);
  } else {
    grava(venda_.db(), venda_.sessao().Empresa, pedido, cliente, valores);
  }
  done(vd::mrOk);
}

// Does nothing when no data waits or when it belongs to another customer. The customer was stored
// trimmed, so it has to be passed the same way to match. The waiting values are not cleared here;
// a second call with the same order just updates the same row.
void GravaDadosVendaPendentes(TFVendaRiziza& venda, Database& db, const QString& pedido, const QString& cliente) {
  const QVariantMap p = pendentes(venda);
  if (p.isEmpty() || p.value(QStringLiteral("TELE_CLIENTE")).toString() != cliente) return;
  grava(db, venda.sessao().Empresa, pedido, cliente, p);
}

void DescartaDadosVendaPendentes(TFVendaRiziza& venda) {
  // Setting an invalid value removes a dynamic property in Qt, after which pendentes returns an
  // empty map.
  venda.setProperty(kPendentes, QVariant());
}

}  // namespace riziza
