#pragma once
// The suite's plain value routines: document numbers, amounts in words, text clean-up, small number
// conversions and the reversible password form.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <stdexcept>

class QWidget;
namespace vd {
class MaskEdit;
}

namespace funcoes {

// A text that is not a number where one was required (the caller decides what to do).
class ErroConversao : public std::runtime_error {
 public:
  explicit ErroConversao(const QString& text);
};

// Numbers.
double SemFracao(double valor);
double ParteInteira(double valor);
double TruncaDecimais(double valor, int decimais);
// "R$ 1.234,56" -> 1234.56; throws ErroConversao when the rest is not a number.
double TextoParaValor(const QString& texto);
bool EhInteiro(const QVariant& valor);
QVariant IfThenVariant(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso);

// Text.
QString CompletaZeros(const QString& texto, int largura);
QString Preenche(const QString& texto, const QString& lado, int largura);
QString RemoveVirgulaFinal(const QString& texto);
QString SomenteLetras(const QString& texto);
QString RemoveAcentos(const QString& texto, bool removeSimbolos);
// The printers' fold: accented letters to plain capitals (the small c with cedilla stays) and 32
// punctuation signs to blanks, so the text keeps its length. Not interchangeable with RemoveAcentos.
QString TiraAcento(const QString& texto);
QString TextoAntesDe(const QString& texto, QChar caractere);
QString TextoAteUltimo(const QString& texto, QChar caractere);
int ContaPontos(const QString& texto);
QString ByteParaHex(uint8_t valor);
// Each character as its two hexadecimal digits, read back as one number: "C" -> 67. nullopt when the
// result is not a 32-bit number.
std::optional<int> TextoHexParaInteiro(const QString& texto);

// Documents. ValidaCPF shows its own refusals.
bool ValidaCPF(const QString& cpf);
// The two check digits (modulus 11) of a CPF, from its first 9 characters, or of a CNPJ, from its first 12;
// empty when that base is short or holds a character that is not a digit.
QString DigitosCPF(const QString& numero);
QString DigitosCNPJ(const QString& numero);
QString FormataCpfCnpj(const QString& documento, const QString& tipo);
// Throws ErroConversao for a non-digit among the first twelve characters.
bool ValidaEAN13(const QString& codigo);
// The EAN-13 check digit of the first twelve characters. Throws ErroConversao for a non-digit among them.
QChar DigitoEAN13(const QString& codigo);
QString FormataCEP(const QString& cep);
QString FormataTelefone(const QString& telefone);
QString MascaraTelefone(const QString& telefone);
// The phone edit mask for a text and kind ("E": always the 9-digit form).
QString MascaraTelefoneDoTexto(const QString& texto, const QString& tipo);
void AjustaMascarasTelefone(QWidget* formulario, const QString& tipo);
void AjustaMascaraTelefone(const QString& texto, vd::MaskEdit* edit, const QString& tipo);

// Amount in Portuguese words for receipts.
QString ValorPorExtenso(double valor);

// Password form: every character exclusive-or'ed with one byte; the same call turns it back.
QString EmbaralhaTexto(const QString& texto);
// In place over a zero-terminated buffer (the form older files were written with).
char* EmbaralhaPChar(char* buffer);
// The byte in use. It comes from the program folder's "ConfigBanco.ini" [SEGURANCA] ChaveSenha when
// that key holds a number 1..255 (read once), else the suite's default. Every program of an
// installation must use the same one.
uint8_t ChaveEmbaralhamento();
void DefineChaveEmbaralhamento(std::optional<uint8_t> chave);  // tests; nullopt: read the file again
inline constexpr uint8_t kChaveEmbaralhamentoPadrao = 0x1F;

}  // namespace funcoes
