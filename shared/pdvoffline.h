#pragma once
// The off-line point of sale's link to the server database: whether the unload folder can be seen, the
// CF-e SAT series checks a point of sale runs before it may sell, and the server connection test of the
// device settings. The server is only read; a type that differs is corrected in the point of sale's own
// database.
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QWidget;

namespace vd {
class Connection;
}

namespace funcoes {

class TNorvikPdvOffLine {
 public:
  // True when the folder is blank, or when its "DescargaPDV" sub-folder exists.
  static bool ExistePastaDescarga(const QString& Pasta);
  // Origem 1: a check before a sale; any other value: the check at the program's start (its messages
  // say the program ends). False only for a missing server setting, or a server reached whose series
  // table has no row of the company or of this device; every other outcome is True.
  static bool ValidaServidor(const QString& Empresa, const QString& PastaDados, const QString& NomeServidor,
                             const QString& CaminhoBanco, const QString& UsuarioBanco, const QString& SenhaBanco,
                             const QString& SerieSAT, const QString& Modulo, const QString& Usuario,
                             const QString& Maquina, const QString& UsuarioMaquina, int Origem);
  // The four settings filled and the server connection opens.
  static bool TestaConexaoServidor(const QString& NomeServidor, const QString& CaminhoBanco,
                                   const QString& UsuarioBanco, const QString& SenhaBanco);
};

// The worker behind the checks: its own connections to the server and to the point of sale's database
// (the [VENDRINO] connection of "dbxconnections.ini"), for one check.
class TNorvikPdvSAT {
 public:
  // Opens both connections. A program folder without "dbxconnections.ini" or its [VENDRINO] database
  // throws std::runtime_error.
  TNorvikPdvSAT(const QString& CaminhoBanco, const QString& NomeServidor, const QString& UsuarioBanco,
                const QString& SenhaBanco);
  ~TNorvikPdvSAT();
  TNorvikPdvSAT(const TNorvikPdvSAT&) = delete;
  TNorvikPdvSAT& operator=(const TNorvikPdvSAT&) = delete;

  bool fncConectaServidor();
  void pcdConectaBancoLocal();
  // The company has series on the server; this device is among them; its type is the same here and there.
  bool fncValidaNFSerieSatServer();
  bool fncValidaTipoSerieSatServer();
  bool fncValidaTipoSerieSatServerEPdv();
  // Gives the point of sale's invoices of the old type the server's type, all or nothing.
  void pcdAtualizarSerieSAT();

  bool servidorConectado() const { return ConexaoServidor != nullptr; }

  QString PastaDados, Empresa, SerieSAT, Usuario, Modulo, Maquina, UsuarioMaquina;
  QString TipoPdv, TipoServidor;
  QString MensagemErro;

 private:
  void pcdCriaJanelaProcessamento();
  void pcdAtualizaProgresso(const QString& Texto, int Maximo, int Posicao);
  vd::Connection& servidor();
  vd::Connection& local();
  void falhaVerificacao(const char* rotina, const std::exception& e);
  // Runs one check: its failure becomes the check-failure text naming the routine, a success clears the text.
  bool verifica(const char* rotina, const std::function<bool()>& consulta);

  QString CaminhoBanco, NomeServidor, UsuarioBanco, SenhaBanco;
  std::shared_ptr<vd::Connection> ConexaoServidor, ConexaoLocal;
  QString falhaServidor, falhaLocal;  // why a connection did not open, for the checks that need it
  std::unique_ptr<QWidget> JanelaProcessamento;
};

}  // namespace funcoes
