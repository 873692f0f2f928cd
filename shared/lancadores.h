#pragma once
// Plug-in packages of the suite and other programs, started from the installation's own folders only.
#include <QString>
#include <QStringList>
#include <optional>

namespace funcoes {

inline const QString kPacoteVencimentos = QStringLiteral("NorvikGERAVENCIMENTOSD7.bpl");
inline const QString kPacoteSat = QStringLiteral("NorvikSATFISCALD7.bpl");
inline const QString kPacoteValidador = QStringLiteral("NorvikSATVALIDADORD7.bpl");
inline const QString kPacoteConsultaComanda = QStringLiteral("NorvikConsultaComandaD7.bpl");

void ConfirmaGeraVencimentos(bool pergunta, const QString& pedido, const QString& texto2, int dias, double total);
void GeraVencimentos(const QString& pedido, const QString& texto2, int dias, double total);
void ExecutaBPL(const QString& arquivo, const QString& texto1, const QString& texto2, double valor, int numero,
                bool flag);
bool CarregaBPL(const QString& arquivo, const QString& pedido, const QString& produto, const QString& codigoDigitado,
                const QString& operacao, bool verificaPacoteComum);
QString RetornaNumeroCFePedido(const QString& arquivo, const QString& exportacao, const QString& pedido);
QString RetornaNumeroSerieSAT(const QString& arquivo);
QString ExtraiNomeArquivo(const QString& caminho);

// The tab chosen in the tab lookup package of the program folder's "BPL" sub-folder.
struct ResultadoConsultaComanda {
  QString Empresa, TipoComanda, NumeroComanda;
  int Sequencia = 0;
};
// Shows the package's lookup for the company and user. A missing package: the notice and the silent abort; one that
// does not load or lacks the lookup: the notice and nothing chosen. The package is unloaded when the call returns,
// also when it throws.
std::optional<ResultadoConsultaComanda> ConsultaComandaBPL();

// The local path of the shared folder's "BPL" sub-folder (the folder as the settings give it, mapped).
QString PastaPacotes();

// Starts a program of the installation with an argument list (no shell, no length cut) in the program's
// own folder and waits for it; false when it is not in the installation's folders or does not start.
bool ExecutaEAguarda(const QString& programa, const QStringList& argumentos);
// The notice of a program the installation's folder lacks: "O aplicativo <nome> não foi encontrado na pasta do
// sistema : ", the folder, "Por favor verifique!".
QString AplicativoNaoEncontrado(const QString& nome);
// Runs a program of the installation; its exit code when waited for, 0 when not, -1 on failure.
int ExecutaShell(const QString& arquivo, const QStringList& parametros, const QString& pasta, bool espera);
// The user and host that own a process; false when the process does not exist.
bool DonoDoProcesso(qint64 pid, QString& usuario, QString& dominio);

}  // namespace funcoes
