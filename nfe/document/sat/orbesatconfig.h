#pragma once
// The SAT component's settings: what it sends in the documents it writes (the program's and the
// issuer's identification, the code page of the texts) and where it keeps the CF-e files.
#include <QString>

#include "nfe/document/sat/cfe.h"
#include "nfe/document/sat/cfecanc.h"
#include "nfe/document/sat/orbesaterro.h"
#include "nfe/document/xml/conversao.h"

namespace vd::nfe {

struct TOrbeSATConfig {
  double infCFe_versaoDadosEnt = 0.06;
  QString ide_CNPJ;  // the software house's
  int ide_numeroCaixa = 0;
  TdfeTipoAmbiente ide_tpAmb = taHomologacao;
  QString emit_CNPJ, emit_IE, emit_IM;
  TdfeRegTrib emit_cRegTrib = RTSimplesNacional;
  TdfeRegTribISSQN emit_cRegTribISSQN = RTISSMicroempresaMunicipal;
  TdfeindRatISSQN emit_indRatISSQN = irSim;
  quint16 PaginaDeCodigo = 0;

  static constexpr quint16 kUTF8 = 65001;
  bool EhUTF8() const { return PaginaDeCodigo == kUTF8; }
  // False leaves any code page but UTF-8's as it is.
  void SetEhUTF8(bool utf8);
};

// Which CF-e files are kept and where: the sales' and cancellations' documents as the device signed
// them, named by prefix and key ("AD" + the 44 digits + ".xml"), and the data sent to the device,
// named by call number and operation; each under the issuer's CNPJ and the month of emission when
// asked. The files hold customers' CPF: folders and files are the installation user's only.
class TOrbeSATConfigArquivos {
 public:
  bool SalvarCFe = false, SalvarCFeCanc = false, SalvarEnvio = false;
  bool SepararPorCNPJ = false, SepararPorMes = false;
  QString PrefixoArqCFe = QStringLiteral("AD");
  QString PrefixoArqCFeCanc = QStringLiteral("ADC");

  // An empty folder reads as the program folder's "Vendas", "Cancelamentos" or "Enviado", which is
  // then kept. Set, a folder is trimmed and loses its trailing separators; a Windows path is mapped.
  QString PastaCFeVenda();
  QString PastaCFeCancelamento();
  QString PastaEnvio();
  void SetPastaCFeVenda(const QString& pasta) { venda_ = semSeparadorFinal(pasta); }
  void SetPastaCFeCancelamento(const QString& pasta) { cancelamento_ = semSeparadorFinal(pasta); }
  void SetPastaEnvio(const QString& pasta) { envio_ = semSeparadorFinal(pasta); }

  // The file a document goes to; throws EOrbeSATErro for a key that is not 44 digits or an
  // issuer's CNPJ that is not digits, which would otherwise name a file anywhere.
  QString ArquivoCFe(const dfeCFe::TCFe& cfe);
  QString ArquivoCFeCanc(const dfeCFeCanc::TCFeCanc& canc);
  // The data sent in a call (`operacao` the device operation's name), under today's month (and the
  // issuer's CNPJ when one is given).
  QString ArquivoEnvio(int numeroSessao, const QString& operacao, const QString& cnpj);

 private:
  static QString semSeparadorFinal(const QString& pasta);
  QString pasta(QString& guardada, const QString& nome);
  QString separar(const QString& pasta, const QString& cnpj, const QDate& emissao) const;
  QString venda_, cancelamento_, envio_;
};

// Writes a document file: its folders made for the owner only, the file whole or not at all.
// Throws EOrbeSATErro naming the file when it cannot.
void SalvarArquivoSAT(const QString& arquivo, const QString& xml);

}  // namespace vd::nfe
