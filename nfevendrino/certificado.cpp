/*
 * Reads, applies and replaces a company's digital certificate settings, which are split between a
 * CERTIFICADONFE row and an INI file in the program folder. The serial number ties the two halves:
 * secrets in the INI count only while its serial equals the row's. Saving puts the password and
 * the CSC, protected, in the INI and leaves their columns empty. Loading reads both halves through
 * LeCertificado and passes the result to the component.
 */
#include "nfevendrino/certificado.h"

#include <QDir>

#include "nfevendrino/senhas.h"
#include "platform/core/inifile.h"
#include "shared/texto.h"

namespace nfevendrino {

namespace {

const QString kSecao = QStringLiteral("Certificado Digital");

vd::IniFile arquivoConfiguracao(const EmissorNFe& e) {
  return vd::IniFile(QDir(e.pastaPrograma()).filePath(NomeArquivoINI(e.argumentos.Empresa)));
}

// The protected value kept for that serial number; nullopt when the file holds none for it.
std::optional<QString> segredo(const EmissorNFe& e, const QString& serie, const QString& chave) {
  const vd::IniFile ini = arquivoConfiguracao(e);
  // The serial must match exactly, so a password kept for one certificate is not handed to another
  // registered since.
  if (ini.readString(kSecao, QStringLiteral("Serie")) != serie || !ini.valueExists(kSecao, chave)) return std::nullopt;
  // A value that cannot be unprotected gives an empty string, not nullopt, so LeCertificado does
  // not fall back to the password column in that case.
  return DesprotegeSenha(e.pastaPrograma(), ini.readString(kSecao, chave)).value_or(QString());
}

QString textoAuditoria(const QString& tipo, const QString& serie) {
  return QStringLiteral("Certificado Digital Modelo: ") + tipo + QStringLiteral(", Numero de Série: ") + serie;
}

}  // namespace

QString NumeroTokenCSC(const QString& texto) {
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  // Pads to six digits: "1" becomes 000001 and " 12 " becomes 000012, while 1234567 keeps its
  // seven. Text that is not a whole number, is negative or does not fit an int is returned exactly
  // as typed.
  return ok && n >= 0 ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) : texto;
}

std::optional<CertificadoNFe> LeCertificado(const EmissorNFe& e) {
  const auto r = e.conexao().select(
      QStringLiteral("SELECT CERT_TIPO, CERT_SERIE, CERT_SENHA, CERT_CAMINHO, CERT_NUMEROTOKEN, CERT_CSCTOKEN FROM "
                     "CERTIFICADONFE WHERE CERT_EMPRESA = :E"),
      {{"E", e.argumentos.Empresa}});
  if (r.rows.isEmpty()) return std::nullopt;
  const QVariantList& l = r.rows[0];
  // Filled by position; the empty braces hold the place of the password, which is settled next.
  CertificadoNFe c{l[0].toString().trimmed(), l[1].toString().trimmed(), {},
                   l[3].toString().trimmed(), l[4].toString().trimmed(), l[5].toString().trimmed()};
  const QString senhaColuna = l[2].toString();
  // The INI comes first, and the column, passed through EmbaralhaTexto, serves only when the INI
  // holds nothing for this serial.
  c.senha = segredo(e, c.serie, QStringLiteral("Senha"))
                .value_or(senhaColuna.isEmpty() ? QString() : funcoes::EmbaralhaTexto(senhaColuna));
  // The precedence is the reverse of the password's: a CSC in the column wins and the INI only
  // fills a blank one.
  if (const auto csc = segredo(e, c.serie, QStringLiteral("CSC")); csc && c.csc.isEmpty()) c.csc = *csc;
  return c;
}

void CarregaCertificado(const EmissorNFe& e, vd::nfe::TOrbeNFe& componente) {
  const auto c = LeCertificado(e);
  // Without a certificate row the component keeps whatever settings it had.
  if (!c) return;
  auto& cert = componente.Configuracoes().Certificados();
  // The password is set only for type A1; A3 passes the serial number alone, and any other type
  // sets neither.
  if (c->tipo == u"A1") {
    cert.SetSenha(c->senha);
    cert.SetNumeroSerie(c->serie);
  } else if (c->tipo == u"A3") {
    cert.SetNumeroSerie(c->serie);
  }
  // The CSC and its identifier are passed on only for invoices of type "NC".
  if (e.argumentos.TipoNota == u"NC") {
    componente.Configuracoes().Geral().SetIdCSC(c->idCSC);
    componente.Configuracoes().Geral().SetCSC(c->csc);
  }
}

void GravaCertificado(EmissorNFe& e, const CertificadoNFe& novo) {
  const QString serie = novo.serie.trimmed();
  vd::IniFile ini = arquivoConfiguracao(e);
  ini.writeString(kSecao, QStringLiteral("Serie"), serie);
  // Any type other than A1 writes an empty password, which overwrites the one left by a previous
  // certificate.
  ini.writeString(kSecao, QStringLiteral("Senha"),
                  novo.tipo == u"A1" ? ProtegeSenha(e.pastaPrograma(), novo.senha) : QString());
  ini.writeString(kSecao, QStringLiteral("CSC"),
                  novo.csc.isEmpty() ? QString() : ProtegeSenha(e.pastaPrograma(), novo.csc));

  auto& c = e.conexao();
  const QString empresa = e.argumentos.Empresa;
  vd::Transaction t(c);
  // Logs one removal for each row about to go, so it has to run before the DELETE, while the old
  // serials can still be read.
  for (const QVariantList& l :
       c.select(QStringLiteral("SELECT CERT_SERIE FROM CERTIFICADONFE WHERE CERT_EMPRESA = :E"), {{"E", empresa}}).rows)
    e.auditoria.LogOperacao({}, {},
                            textoAuditoria(novo.tipo, l[0].toString().trimmed()) +
                                QStringLiteral(". Removido com sucesso para cadastro de um Novo Certificado Digital."));
  c.execSQL(QStringLiteral("DELETE FROM CERTIFICADONFE WHERE CERT_EMPRESA = :E"), {{"E", empresa}});
  // Both secret columns are written empty because the values went to the INI above. LeCertificado
  // depends on this for the CSC, since a filled column would hide the one in the INI.
  c.execSQL(QStringLiteral("INSERT INTO CERTIFICADONFE (CERT_EMPRESA, CERT_TIPO, CERT_SERIE, CERT_SENHA, "
                           "CERT_CAMINHO, CERT_STATUS, CERT_NUMEROTOKEN, CERT_CSCTOKEN) VALUES (:E, :T, :S, '', :C, "
                           "'True', :N, '')"),
            {{"E", empresa},
             {"T", novo.tipo},
             {"S", serie},
             {"C", novo.tipo == u"A1" ? novo.caminho.trimmed() : QString()},
             {"N", NumeroTokenCSC(novo.idCSC)}});
  e.auditoria.LogOperacao({}, {}, textoAuditoria(novo.tipo, serie) + QStringLiteral(" Configurado"));
  t.commit();
}

}  // namespace nfevendrino
