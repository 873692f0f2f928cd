// The fiscal operations screen's menu of database reports: the report catalogue written by the back office
// (MENURELATORIO, RELATORIOS, RELATORIOSACESSO, RELATORIOSSQLPARAM) shown as a tree of up to three levels with
// only what the logged-in user may run.
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

#include "platform/core/paths.h"
#include "platform/report/prepare.h"
#include "platform/report/templatefile.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "riziza/operacoesif.h"
#include "riziza/printouts/impressaomodelo.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

bool iniciaPeloSistema(const QString& programa, const QStringList& argumentos) {
  return QProcess::startDetached(programa, argumentos, vd::programFolder());
}

std::function<bool(const QString&, const QStringList&)>& programaConsultas() {
  static std::function<bool(const QString&, const QStringList&)> f = iniciaPeloSistema;
  return f;
}

QString texto(const Row& r, const char* coluna) {
  return r.value(QString::fromLatin1(coluna)).toString().trimmed();
}

}  // namespace

void TFIF::DefineProgramaConsultas(std::function<bool(const QString&, const QStringList&)> inicia) {
  programaConsultas() = inicia ? std::move(inicia) : iniciaPeloSistema;
}

void TFIF::criaMenuRelatorios() {
  MenuRelFast = new QMenuBar(this);
  MenuRelFast->setObjectName(QStringLiteral("MenuRelFast"));
  RelatriosFAST1 = MenuRelFast->addMenu(QStringLiteral("Relatórios Fast"));
  RelatriosFAST1->setObjectName(QStringLiteral("RelatriosFAST1"));
  Grficos1 = MenuRelFast->addMenu(QStringLiteral("Gráficos"));
  Grficos1->setObjectName(QStringLiteral("Grficos1"));
  // The menu sits above the operations' grid, which keeps its own size.
  const int altura = MenuRelFast->sizeHint().height();
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != MenuRelFast && !w->isWindow()) w->move(w->x(), w->y() + altura);
  MenuRelFast->setGeometry(0, 0, width(), altura);
  setFixedSize(width(), height() + altura);
  if (!venda_.db().isFirebird()) return;
  try {
    MontaMenuRelatorios();
  } catch (const std::exception& e) {
    vd::messageBox(QStringLiteral("Erro ao criar o Menu Relatório Fast") + QString::fromLocal8Bit(e.what()),
                   vd::applicationTitle(), vd::BoxIcon::Error);
  }
}

void TFIF::MontaMenuRelatorios() {
  RelatriosFAST1->clear();
  Grficos1->clear();
  TipoMenu.clear();
  struct Entrada {
    int id;
    QString descricao;
    int pai;  // index of the entry above it, -1 for the top entry
  };
  QString erro;
  for (QMenu* topo : {RelatriosFAST1, Grficos1}) {
    TipoMenu = topo == RelatriosFAST1 ? QStringLiteral("RELATORIO") : QStringLiteral("GRAFICO");
    const auto linhas = venda_.db().select(
        QStringLiteral("SELECT MENREL_ID, MENREL_DESCRICAO, MENREL_NIVEL FROM MENURELATORIO WHERE MENREL_TIPO = :T "
                       "ORDER BY MENREL_NIVEL"),
        {{QStringLiteral("T"), TipoMenu}});
    // Where each allowed row goes, by the dots of its level, up to the first row that has no place.
    std::vector<Entrada> entradas;
    int primeiro = -1, segundo = -1;
    for (const Row& r : linhas) {
      const int id = r.value(QStringLiteral("MENREL_ID")).toInt();
      const QString nivel = texto(r, "MENREL_NIVEL");
      const int pontos = int(nivel.count(u'.'));
      if (pontos > 2 || !UsuarioAcessaRelatorio(id, nivel)) continue;
      const int pai = pontos == 0 ? -1 : pontos == 1 ? primeiro : segundo;
      if (pontos > 0 && pai < 0) {
        erro = QStringLiteral(": o nível ") + nivel + QStringLiteral(" não tem um nível acima dele no menu");
        break;
      }
      entradas.push_back({id, r.value(QStringLiteral("MENREL_DESCRICAO")).toString(), pai});
      if (pontos == 0) {
        primeiro = int(entradas.size()) - 1;
        segundo = -1;
      } else if (pontos == 1) {
        segundo = int(entradas.size()) - 1;
      }
    }
    // An entry with entries under it opens them; the others are chosen. Each keeps its id, so a caption that
    // repeats or carries "&" still runs its own report.
    std::vector<QMenu*> menus(entradas.size(), nullptr);
    std::vector<bool> temFilhos(entradas.size(), false);
    for (const Entrada& e : entradas)
      if (e.pai >= 0) temFilhos[size_t(e.pai)] = true;
    const QString tipo = TipoMenu;
    for (size_t i = 0; i < entradas.size(); ++i) {
      QMenu* pai = entradas[i].pai < 0 ? topo : menus[size_t(entradas[i].pai)];
      if (temFilhos[i]) {
        menus[i] = pai->addMenu(entradas[i].descricao);
        continue;
      }
      QAction* a = pai->addAction(entradas[i].descricao);
      const int id = entradas[i].id;
      vd::connectGuarded(a, &QAction::triggered, this, [this, id, tipo](bool) {
        TipoMenu = tipo;
        ExecutaRelatorioMenu(id);
      });
    }
    if (!erro.isEmpty()) break;
  }
  if (!erro.isEmpty()) throw std::runtime_error(erro.toLocal8Bit().toStdString());
}

bool TFIF::UsuarioAcessaRelatorio(int id, const QString& nivel) {
  Database& db = venda_.db();
  const QString usuario = venda_.sessao().UsuarioLogado;
  const auto rel = db.selectFirst(QStringLiteral("RELD_CAMINHOFISICO"),
                                  QStringLiteral("FROM RELATORIOS WHERE RELD_IDMENURELATORIO = :I"),
                                  {{QStringLiteral("I"), id}});
  CaminhoRelatorio = rel ? texto(*rel, "RELD_CAMINHOFISICO") : QString();
  if (!CaminhoRelatorio.isEmpty())
    return db
        .selectFirst(QStringLiteral("RELA_ID"),
                     QStringLiteral("FROM RELATORIOSACESSO WHERE RELA_USUARIO = :U AND RELA_IDRELDINAMICOS = :I"),
                     {{QStringLiteral("U"), usuario}, {QStringLiteral("I"), id}})
        .has_value();
  // A group: shown when a report of its type whose level begins with the group's is allowed.
  return db
      .selectFirst(QStringLiteral("M.MENREL_ID"),
                   QStringLiteral("FROM MENURELATORIO M JOIN RELATORIOS R ON R.RELD_IDMENURELATORIO = M.MENREL_ID "
                                  "JOIN RELATORIOSACESSO A ON A.RELA_IDRELDINAMICOS = M.MENREL_ID AND "
                                  "A.RELA_USUARIO = :U WHERE M.MENREL_TIPO = :T AND M.MENREL_NIVEL STARTING WITH :N "
                                  "AND TRIM(R.RELD_CAMINHOFISICO) <> ''"),
                   {{QStringLiteral("U"), usuario}, {QStringLiteral("T"), TipoMenu}, {QStringLiteral("N"), nivel}})
      .has_value();
}

void TFIF::ExecutaRelatorioMenu(int id) {
  Database& db = venda_.db();
  const auto rel = db.selectFirst(QStringLiteral("RELD_CAMINHOFISICO"),
                                  QStringLiteral("FROM RELATORIOS WHERE RELD_IDMENURELATORIO = :I"),
                                  {{QStringLiteral("I"), id}});
  CaminhoRelatorio = rel ? texto(*rel, "RELD_CAMINHOFISICO") : QString();
  const auto n = db.selectFirst(QStringLiteral("COUNT(*) AS N"),
                                QStringLiteral("FROM RELATORIOSSQLPARAM WHERE RSQLPR_IDRELATORIO = :I"),
                                {{QStringLiteral("I"), id}});
  const int parametros = n ? n->value(QStringLiteral("N")).toInt() : 0;
  if (CaminhoRelatorio.isEmpty()) return;  // a group
  const QString arquivo = vd::mapWindowsPath(CaminhoRelatorio);
  if (!QFileInfo(arquivo).isFile()) {
    // The path as the catalogue holds it: its file name and its folder.
    const int barra = int(CaminhoRelatorio.lastIndexOf(u'\\'));
    ::funcoes::MensagemSistema(QStringLiteral("Arquivo não encontrado!\rVerifique se o arquivo: \r\"") +
                               CaminhoRelatorio.mid(barra + 1) + QStringLiteral("\"\rexiste no caminho: \r\"") +
                               CaminhoRelatorio.left(barra + 1) + QStringLiteral("\"."));
    return;
  }
  if (parametros > 0) {
    // The SQL report program asks the parameters and runs it; the screen does not wait for it.
    programaConsultas()(QStringLiteral("QueryDesk"), {QString::number(id), QStringLiteral("CONSULTA"), arquivo});
    return;
  }
  try {
    impressao::ContextoImpressao ctx;
    ctx.db = &db;
    impressao::SaidaPreparada(ctx, vd::report::prepare(vd::report::loadTemplate(arquivo), {}));
  } catch (const std::exception&) {
    ::funcoes::MensagemSistema(QStringLiteral("Erro ao abrir o arquivo: ") + CaminhoRelatorio +
                               QStringLiteral(".\rEntre em contato com o suporte!"));
  }
}

}  // namespace riziza
