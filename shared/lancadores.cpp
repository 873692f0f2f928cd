/*
 * Loads plug-in packages, calls one exported function in each, and starts programs of the
 * installation. The package launchers follow one path: a file path is built from a fixed folder, a
 * vd::Plugin loads it, the entry point is resolved, and the session values of contexto() go in as
 * UTF-8 text. The session's connection is lent to the packages that need it and stays owned by the
 * context. Failures mostly end as a notice to the operator plus false, an empty text or an empty
 * optional. Programs are started only after their resolved path passes dentroDaInstalacao.
 */
#include "shared/lancadores.h"

#include <pwd.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <exception>

#include "platform/core/paths.h"
#include "platform/core/plugin.h"
#include "platform/core/process.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "shared/acesso.h"
#include "shared/bplapi.h"
#include "shared/conexoes.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace funcoes {

namespace {

// Bytes, not characters: an accented letter takes two in UTF-8. The same number sizes the buffer
// and is told to the package as its capacity, so the two must stay equal.
constexpr int kTamanhoTexto = 4096;

// Output text for a package call. bpl points into buffer, so buffer must stay declared first, and
// a Texto must not be copied: the copy's bpl would still point at the original's bytes.
struct Texto {
  QByteArray buffer = QByteArray(kTamanhoTexto, '\0');
  VdTextoBpl bpl{buffer.data(), kTamanhoTexto};
  // Reads up to the first zero byte. The buffer starts zero-filled, so a package that writes
  // nothing gives an empty text.
  QString valor() const { return QString::fromUtf8(buffer.constData()); }
};

// A plain file name: no folder parts, nothing that climbs out of the folder it is looked for in.
bool nomeSimples(const QString& nome) {
  // Both separators are refused because file names here may come in Windows form. Only the exact
  // names "." and ".." are refused, so "a..b.bpl" passes while "..\a.bpl" does not.
  return !nome.isEmpty() && !nome.contains(u'/') && !nome.contains(u'\\') && nome != u"." && nome != u"..";
}

// The cleaned path has no trailing slash, which is why callers add their own before a file name.
QString pastaPrograma() {
  return QDir::cleanPath(vd::programFolder());
}

// The handler is optional in the context; without one the text is dropped.
void mensagemSAT(const QString& texto) {
  if (contexto().exibeMensagemSAT) contexto().exibeMensagemSAT(texto);
}

// conexaoFB and bancoLocal hand out the same session connection in the slot of its engine and null
// in the other, so a package given both can work with the one that is set. The pointer is
// borrowed.
void* conexaoFB() {
  return contexto().ehFirebird() ? contexto().conexao.get() : nullptr;
}
void* bancoLocal() {
  return contexto().ehFirebird() ? nullptr : contexto().conexao.get();
}

void validaConexao() {
  ValidaConexaoFB(contexto().conexao, contexto().ehFirebird() ? "SQLConexaoFB" : "Conexao");
}

QString mensagemNaoEncontrada(const QString& arquivo) {
  return QStringLiteral("BPL: ") + arquivo + QStringLiteral(" não encontrada no diretório, por favor verifique!");
}

// Loads a package of the program folder by its file name; false (and the Plugin says why) otherwise.
bool carregaDoPrograma(vd::Plugin& p, const QString& arquivo) {
  // A refused name never reaches the Plugin, so p stays unloaded.
  if (!nomeSimples(arquivo)) return false;
  return p.load(pastaPrograma() + u'/' + arquivo);
}

QString textoErro(const std::exception& e) {
  return QString::fromUtf8(e.what());
}

// Accepts two roots, the program folder and the server folder mapped to a local path. Cleaning
// comes first so that "/app/x/../../etc/p" is compared as "/etc/p". An empty server folder is
// skipped instead of being compared as a root.
bool dentroDaInstalacao(const QString& caminho) {
  const QString c = QDir::cleanPath(caminho);
  if (vd::isPathInside(c, pastaPrograma())) return true;
  const QString servidor = contexto().CaminhoServidor;
  return !servidor.isEmpty() && vd::isPathInside(c, QDir::cleanPath(vd::mapWindowsPath(servidor)));
}

// Callers test and start this same result, so the path that was checked is the path that runs.
QString resolvePrograma(const QString& programa) {
  QString p = vd::mapWindowsPath(programa);
  return QDir::cleanPath(p);
}

}  // namespace

QString ExtraiNomeArquivo(const QString& caminho) {
  // The later of the two separators wins: in "C:\x/y.bpl" they are at 2 and 4, giving "y.bpl".
  // With neither, both searches return -1 and the whole text comes back; a trailing separator
  // gives an empty name.
  const int i = std::max(caminho.lastIndexOf(u'\\'), caminho.lastIndexOf(u'/'));
  return i < 0 ? caminho : caminho.mid(i + 1);
}

QString PastaPacotes() {
  // "BPL" is appended with no separator, so CaminhoServidor must end in one: "S:\Dados\" gives
  // "S:\Dados\BPL", but "S:\Dados" would give "S:\DadosBPL".
  return QDir::cleanPath(vd::mapWindowsPath(contexto().CaminhoServidor + QStringLiteral("BPL")));
}

void ConfirmaGeraVencimentos(bool pergunta, const QString& pedido, const QString& texto2, int dias, double total) {
  if (pergunta) {
    vd::inputGate().unblock();
    if (CaixaDialogo(QStringLiteral("Você deseja gerar Vencimentos?"), vd::MsgDlgType::Confirmation,
                     {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No}, 0, vd::mrYes) != vd::mrYes)
      return;
  }
  // Asked for whether or not the question was shown. No result is tested: generation goes ahead
  // whenever this call returns.
  ExigePermissao(QStringLiteral("4.19.04.001"));
  GeraVencimentos(pedido, texto2, dias, total);
}

void GeraVencimentos(const QString& pedido, const QString& texto2, int dias, double total) {
  vd::inputGate().unblock();
  // Blocks input again on each way out of the function: the early return, the normal end and an
  // exception.
  struct Rebloqueia {
    ~Rebloqueia() { vd::inputGate().block(); }
  } rebloqueia;
  // Only this exact text picks the built-in generator. Another value, or a parameter with no row
  // (empty text), goes on to the package.
  if (LeParametroG(QStringLiteral("4.18.578")) == QStringLiteral("Padrão")) {
    if (contexto().abreGeradorVencimentos) contexto().abreGeradorVencimentos();
    return;
  }
  // total comes before dias here, the reverse of this function's own parameters. Swapped, they
  // would still compile, through the implicit conversions between int and double.
  ExecutaBPL(kPacoteVencimentos, pedido, texto2, total, dias, false);
}

void ExecutaBPL(const QString& arquivo, const QString& texto1, const QString& texto2, double valor, int numero,
                bool flag) {
  const Contexto& c = contexto();
  if (!c.ehFirebird()) {
    MensagemSistema(QStringLiteral("Função diponível somente para Firebird!"));
    return;
  }
  const QString pasta = PastaPacotes();
  const QString caminho = pasta + u'/' + arquivo;
  // A name with folder parts gets the same notice as a missing file, and nothing is loaded.
  if (!nomeSimples(arquivo) || !QFileInfo(caminho).isFile()) {
    vd::showMessage(QStringLiteral("Pacote: ") + arquivo + QStringLiteral(" não encontrado no diretório ") +
                    c.CaminhoServidor + QStringLiteral("BPL\\") + QStringLiteral(" por favor verifique!"));
    return;
  }
  // fn points into the loaded package, so p must live until the call is over.
  vd::Plugin p;
  if (!p.load(caminho)) {
    MensagemSistema(mensagemNaoEncontrada(arquivo));
    return;
  }
  auto fn = p.resolveAs<VdFncExecutaBPLVencimentos>("fncExecutaBPL");
  if (!fn) {
    MensagemSistema(QStringLiteral("Função fncExecutaBPL não encontrada na BPL ") + arquivo + QStringLiteral(" !"));
    return;
  }
  validaConexao();
  try {
    Texto retorno;
    // Named copies keep the bytes alive for the whole call; the package receives bare pointers
    // into them.
    const QByteArray empresa = c.Empresa.toUtf8(), usuario = c.UsuarioLogado.toUtf8(), t1 = texto1.toUtf8(),
                     t2 = texto2.toUtf8(), servidor = c.CaminhoServidor.toUtf8();
    fn(&retorno.bpl, empresa.constData(), usuario.constData(), t1.constData(), t2.constData(), servidor.constData(),
       c.conexao.get(), c.conexao.get(), valor, numero, flag);
  } catch (const std::exception&) {
    MensagemSistema(QStringLiteral("Função de chamada da BPL (fncExecutaBPL) não encontrada na BPL ") + arquivo +
                    QStringLiteral(" !"));
  }
}

bool CarregaBPL(const QString& arquivo, const QString& pedido, const QString& produto, const QString& codigoDigitado,
                const QString& operacao, bool verificaPacoteComum) {
  const Contexto& c = contexto();
  // The common package is looked for in the shared folder, while the package to run is loaded from
  // the program folder below. When it is missing the action is aborted, not answered with false.
  if (verificaPacoteComum && !QFileInfo(PastaPacotes() + QStringLiteral("/CommonRoutines.bpl")).isFile()) {
    MensagemSistema(QStringLiteral("Pacote: CommonRoutines.bpl não encontrado no diretório: ") + c.CaminhoServidor +
                    QStringLiteral("BPL\\ por favor verifique!"));
    vd::abortSilently();
  }
  vd::Plugin p;
  if (!carregaDoPrograma(p, arquivo)) {
    MensagemSistema(mensagemNaoEncontrada(arquivo));
    return false;
  }
  // The file name selects the entry point and its signature, and the comparison is exact. A
  // package that loads but matches neither name ends at the last return: false, with no notice.
  const QString nome = ExtraiNomeArquivo(arquivo);
  const QByteArray empresa = c.Empresa.toUtf8(), tipoBanco = c.TipoBancoDados.toUtf8(),
                   usuario = c.UsuarioLogado.toUtf8(), servidor = c.CaminhoServidor.toUtf8();
  if (nome == kPacoteSat) {
    auto fn = p.resolveAs<VdFncExecutaBPLSat>("fncExecutaBPL");
    if (!fn) {
      MensagemSistema(QStringLiteral("Função fncExecutaBPL não encontrada na BPL ") + arquivo + QStringLiteral(" !"));
      return false;
    }
    validaConexao();
    if (operacao == u"ValPed") mensagemSAT(QStringLiteral("Verificando pedido pendente..."));
    vd::inputGate().unblock();
    try {
      const QByteArray ped = pedido.toUtf8(), op = operacao.toUtf8(), modulo = QStringLiteral("Venda Balcão").toUtf8();
      const bool ok = fn(empresa.constData(), ped.constData(), tipoBanco.constData(), conexaoFB(), bancoLocal(), "C",
                         op.constData(), modulo.constData(), usuario.constData(), servidor.constData(), 0);
      // Only "G", "C" and "S" have a result text. Other operations, "ValPed" among them, send the
      // handler an empty text.
      QString texto;
      if (operacao == u"G")
        texto = ok ? QStringLiteral("CF-e enviado com sucesso ao SAT!") : QStringLiteral("CF-e não enviado pelo SAT!");
      else if (operacao == u"C")
        texto =
            ok ? QStringLiteral("CF-e cancelado com sucesso ao SAT!") : QStringLiteral("CF-e não cancelado pelo SAT!");
      else if (operacao == u"S")
        texto = ok ? QStringLiteral("CF-e-SAT CONECTADO!") : QStringLiteral("CF-e-SAT Desconectado!");
      mensagemSAT(texto);
      return ok;
    } catch (const std::exception& e) {
      MensagemSistema(QStringLiteral("Houve um erro na funçao \"CarregaBPL\" : ") + textoErro(e));
      mensagemSAT(QStringLiteral("Erro: ") + textoErro(e));
      return false;
    }
  }
  if (nome == kPacoteValidador) {
    auto fn = p.resolveAs<VdFncExecutaBPLVal>("fncExecutaBPL_Val");
    if (!fn) {
      MensagemSistema(QStringLiteral("Função fncExecutaBPL_Val não encontrada na BPL ") + arquivo +
                      QStringLiteral(" !"));
      return false;
    }
    validaConexao();
    try {
      const QByteArray prod = produto.toUtf8(), digitado = codigoDigitado.toUtf8();
      // The validator takes the address of each connection pointer, so they need variables of
      // their own. If it changes them, the context's connection is unaffected.
      void* fb = conexaoFB();
      void* bl = bancoLocal();
      const bool ok =
          fn(empresa.constData(), prod.constData(), digitado.constData(), tipoBanco.constData(), "C", &fb, &bl);
      if (ok) mensagemSAT(QString());
      return ok;
    } catch (const std::exception& e) {
      MensagemSistema(textoErro(e));
      mensagemSAT(textoErro(e));
      if (c.mostraCabecalhoProduto) c.mostraCabecalhoProduto();
      return false;
    }
  }
  return false;
}

std::optional<ResultadoConsultaComanda> ConsultaComandaBPL() {
  // This package comes from the program folder's own BPL sub-folder, not from PastaPacotes.
  const QString arquivo = pastaPrograma() + QStringLiteral("/BPL/") + kPacoteConsultaComanda;
  if (!QFileInfo(arquivo).isFile()) {
    MensagemSistema(mensagemNaoEncontrada(arquivo));
    vd::abortSilently();
  }
  vd::Plugin p;
  if (!p.load(arquivo)) {
    MensagemSistema(mensagemNaoEncontrada(arquivo));
    return std::nullopt;
  }
  auto fn = p.resolveAs<VdFncCarregaBPLConsultaComanda>("fncCarregaBPLConsultaComanda");
  if (!fn) {
    MensagemSistema(QStringLiteral("Função fncCarregaBPLConsultaComanda não encontrada!"));
    return std::nullopt;
  }
  const Contexto& c = contexto();
  const QByteArray empresa = c.Empresa.toUtf8(), usuario = c.UsuarioLogado.toUtf8();
  Texto emp, tipo, comanda;
  // r carries the descriptors of the three buffers, so the texts are read back from emp, tipo and
  // comanda; only the sequence number is read from r itself.
  VdResultadoConsultaComanda r{emp.bpl, tipo.bpl, comanda.bpl, 0};
  vd::inputGate().unblock();
  fn(&r, empresa.constData(), usuario.constData(), conexaoFB());
  return ResultadoConsultaComanda{emp.valor(), tipo.valor(), comanda.valor(), r.sequencia};
}

QString RetornaNumeroCFePedido(const QString& arquivo, const QString& exportacao, const QString& pedido) {
  const Contexto& c = contexto();
  vd::Plugin p;
  // Only the name part of arquivo counts: whatever folder it carries, the package is loaded from
  // the program folder.
  if (!carregaDoPrograma(p, ExtraiNomeArquivo(arquivo))) {
    MensagemSistema(mensagemNaoEncontrada(arquivo));
    return {};
  }
  // exportacao does not choose a function; it must be this one name, otherwise the answer is empty
  // without a notice.
  if (ExtraiNomeArquivo(arquivo) != kPacoteSat || exportacao != u"fncRetornaNumeroCFe_By_Pedido") return {};
  auto fn = p.resolveAs<VdFncRetornaNumeroCFe>("fncRetornaNumeroCFe_By_Pedido");
  if (!fn) return {};
  validaConexao();
  try {
    Texto numero;
    const QByteArray empresa = c.Empresa.toUtf8(), ped = pedido.toUtf8(), tipoBanco = c.TipoBancoDados.toUtf8();
    fn(&numero.bpl, empresa.constData(), ped.constData(), tipoBanco.constData(), "C", conexaoFB(), bancoLocal());
    return numero.valor();
  } catch (const std::exception& e) {
    MensagemSistema(QStringLiteral("Houve um erro: ") + textoErro(e));
    return {};
  }
}

QString RetornaNumeroSerieSAT(const QString& arquivo) {
  vd::Plugin p;
  // Unlike RetornaNumeroCFePedido, a name with folder parts is refused, and a failed load gives no
  // notice. The connection is not checked because the call passes none.
  if (!carregaDoPrograma(p, arquivo)) return {};
  if (ExtraiNomeArquivo(arquivo) != kPacoteSat) return {};
  auto fn = p.resolveAs<VdFncRetornaNumeroSerieSAT>("fncRetornaNumeroSerieSAT");
  if (!fn) return {};
  try {
    Texto serie;
    fn(&serie.bpl);
    return serie.valor();
  } catch (const std::exception& e) {
    MensagemSistema(QStringLiteral("Houve um erro: ") + textoErro(e));
    mensagemSAT(QStringLiteral("Erro: ") + textoErro(e));
    return {};
  }
}

bool ExecutaEAguarda(const QString& programa, const QStringList& argumentos) {
  const QString caminho = resolvePrograma(programa);
  if (!dentroDaInstalacao(caminho) || !QFileInfo(caminho).isExecutable()) return false;
  const vd::ProcessResult r = vd::runAndWait(caminho, argumentos, QFileInfo(caminho).absolutePath());
  // True says only that the program started; its exit code and a crash are not reported.
  return r.started;
}

QString AplicativoNaoEncontrado(const QString& nome) {
  return QStringLiteral("O aplicativo ") + nome + QStringLiteral(" não foi encontrado na pasta do sistema : \n") +
         vd::programFolder() + QStringLiteral("/\nPor favor verifique!");
}

int ExecutaShell(const QString& arquivo, const QStringList& parametros, const QString& pasta, bool espera) {
  const QString caminho = resolvePrograma(arquivo);
  if (!dentroDaInstalacao(caminho) || !QFileInfo(caminho).isExecutable()) return -1;
  const QString trabalho = pasta.isEmpty() ? QFileInfo(caminho).absolutePath() : vd::mapWindowsPath(pasta);
  // Without waiting, 0 means that the start succeeded and says nothing of how the program ends.
  if (!espera) return vd::startDetached(caminho, parametros, trabalho) ? 0 : -1;
  const vd::ProcessResult r = vd::runAndWait(caminho, parametros, trabalho);
  // A crashed program has no exit code of its own to report, so it counts as a failure.
  if (!r.started || r.crashed) return -1;
  return r.exitCode;
}

bool DonoDoProcesso(qint64 pid, QString& usuario, QString& dominio) {
  struct stat st {};
  // The owner of /proc/<pid> stands for the owner of the process. On false, usuario and dominio
  // keep their previous values.
  if (pid <= 0 || ::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &st) != 0) return false;
  passwd pw{};
  passwd* res = nullptr;
  char buf[4096];
  // getpwuid_r returns 0 with a null result when the user id has no entry, hence both tests. The
  // name points into buf, so it is copied before returning.
  if (getpwuid_r(st.st_uid, &pw, buf, sizeof buf, &res) != 0 || !res) return false;
  usuario = QString::fromLocal8Bit(res->pw_name);
  dominio = QHostInfo::localHostName();
  return true;
}

}  // namespace funcoes
