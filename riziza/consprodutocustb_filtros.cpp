// The configurable product lookup's filter controls and search, its remembered search, the price-table tab
// and its two side actions (product registration and product deletion).
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include "platform/core/format.h"
#include "platform/data/dberror.h"
#include "platform/ui/guard.h"
#include "riziza/consprodutocustb.h"
#include "riziza/consultas.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

using namespace consprodutocust;

namespace {

// Shared by VcodigoExit and ValidaCodigo, the two checks that clear a bad code and stop the
// running action.
const QString kCodigoInvalido = QStringLiteral("O código informado é inválido");

}  // namespace

// Arranges the filter controls for the kind chosen in Con_filpadrao, in one of three ways: a kind
// with a code opens the code edit and its lookup button, "Marca" swaps them for the brand list,
// and a kind with neither leaves only the description to search by. Each branch ends by placing
// the focus on the control to fill in next.
void TFCons_ProdutoCustB::ConfCampo(bool aoMostrar) {
  const QString tipo = Con_filpadrao->currentText();
  // A code belongs to the kind it was typed under, so it is dropped on each call. A caller that
  // wants to restore a code must do it after this method.
  Vcodigo->clear();
  // Undoes what the brand branch hides. The code branch below only enables its controls, so
  // without this they would stay hidden after "Marca" had been chosen.
  if (tipo != u"Marca") {
    Vcodigo->show();
    Cons_Codigo->show();
    PFornece->show();
    Edt_Marca->hide();
    Edt_Marca->setCurrentIndex(Edt_Marca->count() > 0 ? 0 : -1);
  }
  if (const auto t = TipoComCodigo(tipo)) {
    GroupBox1->setTitle(tipo);
    Vcodigo->setMaxLength(t->digitos);
    // The edit does not own its validator and setValidator does not delete the previous one, so
    // without this line each change of kind would leave another validator parented to Vcodigo
    // until the dialog closes.
    delete Vcodigo->validator();
    // Spaces are accepted while typing; the methods that read the code trim it at both ends.
    Vcodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), Vcodigo));
    Vcodigo->setEnabled(true);
    Cons_Codigo->setEnabled(true);
    // The code filter is usable only with the kind the dialog opened with.
    BitBtn1->setEnabled(aoMostrar);
    Vcodigo->setFocus();
  } else if (tipo == u"Marca") {
    GroupBox1->setTitle(QStringLiteral("Marca"));
    Vcodigo->hide();
    Cons_Codigo->hide();
    PFornece->hide();
    BitBtn1->setEnabled(false);
    Edt_Marca->show();
    Edt_Marca->setCurrentIndex(Edt_Marca->count() > 0 ? 0 : -1);
    Edt_Marca->setFocus();
  } else {
    PFornece->clear();
    Vcodigo->setEnabled(false);
    Cons_Codigo->setEnabled(false);
    BitBtn1->setEnabled(false);
    Descricao->setFocus();
  }
}

// Looks the code up in the table of the current kind and answers its description. It answers
// nothing for a kind without a code, a blank code, a family id that is not a number, or a code
// with no row, and the callers that validate treat all of these alike.
std::optional<QString> TFCons_ProdutoCustB::descricaoDoCodigo(const QString& codigo) const {
  const auto t = TipoComCodigo(Con_filpadrao->currentText());
  if (!t || codigo.trimmed().isEmpty()) return std::nullopt;
  // The table and columns come from the fixed list of code kinds; the code is a value.
  QString onde = vd::quoteIdentifier(t->colunaCodigo) + QStringLiteral(" = :C");
  QVariantMap p{{QStringLiteral("C"), codigo.trimmed()}};
  // The company column is written out here, so a kind marked porEmpresa must have PROFA_EMPRESA in
  // its table.
  if (t->porEmpresa) {
    onde += QStringLiteral(" AND PROFA_EMPRESA = :E");
    p.insert(QStringLiteral("E"), venda_.sessao().Empresa);
  }
  // The family key is bound as an integer, replacing the text put under the same name above: the
  // zero-filled "000012" is looked up as 12.
  if (t->colunaCodigo == u"PROFA_ID") {
    bool ok = false;
    const int id = codigo.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    p.insert(QStringLiteral("C"), id);
  }
  const auto r = venda_.db().selectFirst(
      vd::quoteIdentifier(t->colunaDescricao),
      QStringLiteral("FROM ") + vd::quoteIdentifier(t->tabela) + QStringLiteral(" WHERE ") + onde, p);
  if (!r) return std::nullopt;
  return asText(r->value(t->colunaDescricao));
}

// Completes and checks the code when the edit is left. A blank code is accepted here, unlike in
// ValidaCodigo, so the operator can pass through the field without filling it in.
void TFCons_ProdutoCustB::VcodigoExit() {
  const auto t = TipoComCodigo(Con_filpadrao->currentText());
  const QString codigo = Vcodigo->text().trimmed();
  if (!t || codigo.isEmpty()) return;
  bool numero = false;
  codigo.toLongLong(&numero);
  // Zero-fills up to the width of the kind: with four digits, "12" becomes "0012". A longer code
  // is not cut, and one with a space inside is no number and stays as typed.
  if (numero) Vcodigo->setText(codigo.rightJustified(t->digitos, u'0'));
  if (const auto d = descricaoDoCodigo(Vcodigo->text())) {
    PFornece->setText(*d);
    return;
  }
  // With the focus on the lookup button the operator is about to pick a code from the list, so a
  // bad one gets no message here and does not stop the click.
  if (Cons_Codigo->hasFocus()) return;
  ::funcoes::MensagemSistema(kCodigoInvalido);
  Vcodigo->clear();
  Vcodigo->setFocus();
  vd::abortSilently();
}

// Checks the code where a valid one is required, so a blank code is refused too. A disabled or
// hidden edit means the current kind has no code, and there is nothing to check.
void TFCons_ProdutoCustB::ValidaCodigo() {
  // isVisibleTo tells whether the edit itself was hidden, as ConfCampo does for "Marca", even
  // while the dialog is not yet on screen.
  if (!Vcodigo->isEnabled() || !Vcodigo->isVisibleTo(this)) return;
  if (const auto d = descricaoDoCodigo(Vcodigo->text())) {
    PFornece->setText(*d);
    return;
  }
  ::funcoes::MensagemSistema(kCodigoInvalido);
  Vcodigo->clear();
  Vcodigo->setFocus();
  vd::abortSilently();
}

// Opens the lookup that fits the current kind and brings back the code of the chosen row. The kind
// names compared here must match the texts of Con_filpadrao letter by letter, accents included.
void TFCons_ProdutoCustB::Cons_CodigoClick() {
  const QString tipo = Con_filpadrao->currentText();
  // A described code is dropped before the lookup opens, so cancelling it leaves both fields empty
  // instead of bringing the old code back.
  if (!PFornece->text().isEmpty()) {
    Vcodigo->clear();
    PFornece->clear();
  }
  vd::LookupDescription d;
  QString campo;
  if (tipo == u"Fabricante") {
    d = consultas::FornecedorB();
    campo = QStringLiteral("FOR_CODIGO");
  } else if (tipo == u"Grupo") {
    d = consultas::GrupoB();
    campo = QStringLiteral("GRU_CODIGO");
  } else if (tipo == u"Localização") {
    d = consultas::Loc();
    campo = QStringLiteral("LOC_CODIGO");
  } else if (tipo == u"Patologia") {
    d = consultas::PatologiaB();
    campo = QStringLiteral("PAT_CODIGO");
  } else if (tipo == u"Princípio Ativo") {
    d = consultas::PrincipioAtivoB();
    campo = QStringLiteral("PRI_CODIGO");
  } else if (tipo == u"Família") {
    d = consultas::FamiliaProduto(venda_.sessao().Empresa);
    campo = QStringLiteral("PROFA_ID");
  } else {
    return;
  }
  auto dialogo = ExecutaConsulta(venda_.db().conexao(), d, this);
  const auto resposta = dialogo->answer();
  if (!resposta) return;
  const QString codigo = dialogo->value(campo).toString().trimmed();
  // A family id is filled to six places, 12 becoming "000012"; the other codes are used as the
  // lookup holds them, trimmed.
  Vcodigo->setText(tipo == u"Família" ? codigo.rightJustified(6, u'0') : codigo);
  if (const auto desc = descricaoDoCodigo(Vcodigo->text())) PFornece->setText(*desc);
  Vcodigo->setFocus();
}

// Runs the search when the description is left. It fills a Busca from the filters, the session and
// the parameters, and the kind of query chosen here is also what abreBusca is told to open.
void TFCons_ProdutoCustB::DescricaoExit() {
  // A full result, which BitBtn1Click opens as well, is closed before the early returns below, so
  // leaving the description blank still empties the grid. Results of the other kinds stay until a
  // new search replaces them.
  if (consulta_ == Consulta::Completa) {
    modelo_->reset([&] { cursor_.openEmpty(); });
    consulta_ = Consulta::Nenhuma;
  }
  // A kind with a code needs that code before it can search. For "Marca" and kinds without a code
  // the edit is hidden or disabled, so the test lets them through.
  if (Vcodigo->isEnabled() && Vcodigo->isVisibleTo(this) && Vcodigo->text().trimmed().isEmpty()) return;
  const bool grade = categoria() == Categoria::ProdGrade;
  if (Descricao->text().trimmed().isEmpty()) return;
  Busca b;
  b.empresa = venda_.sessao().Empresa;
  b.usuario = venda_.sessao().UsuarioLogado;
  // The grade category comes first, whatever the price relation says; the full query is used only
  // outside it and when temRelacionamentoPreco_ is set, and the plain list is left for the rest.
  b.consulta = grade ? Consulta::Grade : temRelacionamentoPreco_ ? Consulta::Completa : Consulta::Lista;
  b.categoria = categoria();
  b.tipo = Con_filpadrao->currentText();
  b.codigo = Vcodigo->text().trimmed();
  b.marca = Edt_Marca->currentText();
  b.texto = Descricao->text();
  // Only the exact value "Não" turns the prefix search on; an empty or different value leaves it
  // off.
  b.prefixo = ::funcoes::LeParametroG(QStringLiteral("4.18.275")) == u"Não";
  b.incluiInativos = chamador_ == u"Prodrapido";
  b.restringeUsuario = restringeProdutoUsuario_;
  b.colunasLista = ColunasLista(config_, grade);
  // Outside the grade category a database error goes on to the caller. For a grade search it is
  // caught below and shown with advice to type a description closer to the name.
  if (!grade) {
    abreBusca(Fonte(b), b.consulta);
    return;
  }
  try {
    abreBusca(Fonte(b), b.consulta);
  } catch (const vd::DbError& e) {
    ::funcoes::MensagemRiziza(QStringLiteral("Houve um erro ao pesquisar produto, por favor tente novamente com uma "
                                             "descrição mais próxima do nome do produto. Erro: ") +
                                  QString::fromUtf8(e.what()),
                              QStringLiteral("E"));
  }
}

// Searches by the code alone: category, brand, text and list columns keep the defaults of Busca.
// The result is opened as a full one, so the next DescricaoExit closes it.
void TFCons_ProdutoCustB::BitBtn1Click() {
  Busca b;
  b.empresa = venda_.sessao().Empresa;
  b.usuario = venda_.sessao().UsuarioLogado;
  b.tipo = Con_filpadrao->currentText();
  b.codigo = Vcodigo->text().trimmed();
  b.incluiInativos = chamador_ == u"Prodrapido";
  b.restringeUsuario = restringeProdutoUsuario_;
  abreBusca(FonteFiltroCodigo(b), Consulta::Completa);
}

// Puts back the search that guardaPesquisa left in the login session. The text decides: when it is
// blank nothing is restored, not even the kind or the category.
void TFCons_ProdutoCustB::CarregaParametrosPesquisa() {
  const LoginSession& l = venda_.login;
  if (l.ConsultaProdutoTexto.trimmed().isEmpty()) return;
  if (const auto c = CategoriaDeNome(l.ConsultaProdutoCategoria)) escolheCategoria(*c);
  // findText answers -1 for a name no longer in the list, which leaves the box with no kind
  // selected.
  Con_filpadrao->setCurrentIndex(Con_filpadrao->findText(l.ConsultaProdutoFiltro));
  // Has to run before the code or brand is restored, because it clears Vcodigo and puts Edt_Marca
  // back on its first entry.
  ConfCampo();
  if (!l.ConsultaProdutoCodigo.isEmpty() && !l.ConsultaProdutoFiltro.isEmpty()) {
    // guardaPesquisa keeps the brand name in the same field as the code, so the remembered kind
    // tells which control it goes to.
    if (l.ConsultaProdutoFiltro == u"Marca") {
      Edt_Marca->setCurrentIndex(Edt_Marca->findText(l.ConsultaProdutoCodigo));
    } else {
      Vcodigo->setText(l.ConsultaProdutoCodigo);
      // An unknown remembered code only brings a message: it stays in the edit, nothing is
      // aborted, and the text is still restored below.
      if (const auto d = descricaoDoCodigo(l.ConsultaProdutoCodigo)) {
        PFornece->setText(*d);
      } else {
        ::funcoes::MensagemSistema(QStringLiteral("O código informado é inválido!"));
        Vcodigo->setFocus();
      }
    }
  }
  Descricao->setText(l.ConsultaProdutoTexto);
  Descricao->setFocus();
  // With the whole text selected, the first key typed starts a new search text.
  Descricao->selectAll();
}

// Remembers the filters in the login session for CarregaParametrosPesquisa. Saving a blank text
// makes the next load restore nothing.
void TFCons_ProdutoCustB::guardaPesquisa() {
  LoginSession& l = venda_.login;
  l.ConsultaProdutoFiltro = Con_filpadrao->currentText();
  l.ConsultaProdutoCategoria = NomeCategoria(categoria());
  const QString codigo = Vcodigo->text().trimmed();
  // A typed code wins, then the brand when the kind is "Marca", else nothing is kept. ConfCampo
  // clears the code when it switches to "Marca", so an old code does not hide the brand.
  l.ConsultaProdutoCodigo = !codigo.isEmpty()                          ? codigo
                            : Con_filpadrao->currentText() == u"Marca" ? Edt_Marca->currentText()
                                                                       : QString();
  l.ConsultaProdutoTexto = Descricao->text();
}

// Fills the price-table tab for the row under the cursor. The old contents go first, so a refused
// right or a missing row shows an empty tab and not the prices of the product seen before.
void TFCons_ProdutoCustB::tabTabPrecoShow() {
  pnlProdutoTabPreco->clear();
  dbgTabPreco->setRowCount(0);
  if (!::funcoes::TemPermissao(venda_.sessao().UsuarioLogado, QStringLiteral("1.10.10.020"))) {
    dbgTabPreco->setEnabled(false);
    pnlProdutoTabPreco->setEnabled(false);
    ::funcoes::MensagemSistema(QStringLiteral("Operação Bloqueada."));
    return;
  }
  const int linha = linhaAtual();
  QString produto;
  // Needs a row, an open search and a PRO_CODIGO column in its result, since the columns of a list
  // search depend on the configuration.
  if (linha >= 0 && consulta_ != Consulta::Nenhuma && cursor_.columnIndex(QStringLiteral("PRO_CODIGO")) >= 0) {
    const QString codigo = asText(cursor_.value(linha, QStringLiteral("PRO_CODIGO")));
    pnlProdutoTabPreco->setText(QStringLiteral("Produto: ") + codigo + QStringLiteral(" - ") +
                                asText(cursor_.value(linha, QStringLiteral("PRO_DESCRICAO"))));
    // A grade row still gets its title, but the product stays empty and the method stops before
    // reading prices.
    if (categoria() != Categoria::ProdGrade) produto = codigo;
  }
  if (produto.isEmpty()) return;
  const auto tabelas = venda_.db().select(
      QStringLiteral("SELECT TP_ID, TP_DESCRICAO, TPP_VALORVENDA FROM TABELAPRECOPRODUTOS JOIN TABELAPRECO ON "
                     "TP_EMPRESA = TPP_EMPRESA AND TP_ID = TPP_IDTABELAPRECO WHERE TPP_EMPRESA = :E AND "
                     "TPP_PRODUTO = :P ORDER BY TP_ID"),
      {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("P"), produto}});
  const int decimais = ::funcoes::DecimaisPreco();
  // Three decimals give the mask "0.000"; zero or a negative setting falls back to two decimals.
  const QString mascara = decimais <= 0 ? QStringLiteral("0.00") : QStringLiteral("0.") + QString(decimais, u'0');
  // The rows must exist before they are filled: the table ignores an item set outside its row
  // count. Once set, the items belong to the table.
  dbgTabPreco->setRowCount(int(tabelas.size()));
  for (int i = 0; i < int(tabelas.size()); ++i) {
    const Row& t = tabelas[size_t(i)];
    dbgTabPreco->setItem(
        i, 0, new QTableWidgetItem(QString::number(t.value(QStringLiteral("TP_ID")).toInt()).rightJustified(6, u'0')));
    dbgTabPreco->setItem(i, 1, new QTableWidgetItem(asText(t.value(QStringLiteral("TP_DESCRICAO")))));
    auto* v = new QTableWidgetItem(vd::formatFloat(mascara, t.value(QStringLiteral("TPP_VALORVENDA")).toDouble()));
    v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dbgTabPreco->setItem(i, 2, v);
  }
}

// Opens product registration after two checks: the user's right, then parameter 4.18.577, which
// blocks the screen while it is "Sim".
void TFCons_ProdutoCustB::CadastraClick() {
  if (!::funcoes::TemPermissao(venda_.sessao().UsuarioLogado, QStringLiteral("1.10"))) {
    ::funcoes::MensagemSistema(QStringLiteral(
        "Operação Bloqueada. Nível de usuário (Manutenção de usuários - (1.10) Cadastros - Produtos - Acabados)"));
    return;
  }
  if (::funcoes::LeParametroG(QStringLiteral("4.18.577")) == u"Sim") {
    // Read only to name the parameter in the message; if its row is missing, the message goes out
    // without the name.
    const auto p =
        venda_.db().selectFirst(QStringLiteral("PARG_NOME"), QStringLiteral("FROM PARAMG WHERE PARG_CODIGO = :C"),
                                {{QStringLiteral("C"), QStringLiteral("4.18.577")}});
    ::funcoes::MensagemSistema(QStringLiteral("Tela não disponível com o parâmetro: 4.18.577 - ") +
                               (p ? asText(p->value(QStringLiteral("PARG_NOME"))) : QString()) +
                               QStringLiteral(" ativo."));
    return;
  }
  // On Firebird the product-registration plug-in registers the product, otherwise the quick registration.
  venda_.telas.abre(venda_.db().isFirebird() ? QStringLiteral("CarregaCadastroProduto")
                                             : QStringLiteral("TFProdutoRapido"));
}

void TFCons_ProdutoCustB::Excluir1Click() {
  // The right is asked again at the deletion itself, whatever the menu offered.
  ::funcoes::ExigePermissao(QStringLiteral("1.10.10.008"));
  // The cursor row counts only while a search is open, so both are tested before the key is read
  // from it.
  const int linha = linhaAtual();
  // A grade row is not a product of its own: deleting from it would take the whole product away.
  if (linha < 0 || consulta_ == Consulta::Nenhuma || consulta_ == Consulta::Grade) return;
  // All three values are copied now, because the log entry below needs them after the row is gone
  // from the database. The company is the row's own, not the session's.
  const QString empresa = asText(cursor_.value(linha, QStringLiteral("PRO_EMPRESA")));
  const QString codigo = asText(cursor_.value(linha, QStringLiteral("PRO_CODIGO")));
  const QString descricao = asText(cursor_.value(linha, QStringLiteral("PRO_DESCRICAO")));
  Database& db = venda_.db();
  int apagados = 0;
  db.transaction([&] {
    apagados = db.exec(QStringLiteral("DELETE FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
                       {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), codigo}});
  });
  // Logged only when a row was really deleted and after the transaction has returned, so an error
  // inside it leaves no log entry. Zero means the product was already gone.
  if (apagados > 0)
    venda_.gravacao->LogOperacao(venda_, QString(), QString(),
                                 QStringLiteral("Exclusão do produto ") + codigo + QStringLiteral(" - ") + descricao +
                                     QStringLiteral(" pela Consulta de Produto Parametrizável"),
                                 QStringLiteral("Venda Balcão"));
  // A copy of the source, taken before abreBusca opens the cursor anew. The same search runs again
  // even when nothing was deleted, so a row that no longer exists leaves the grid.
  const vd::KeysetSource fonte = cursor_.source();
  abreBusca(fonte, consulta_);
}

}  // namespace riziza
