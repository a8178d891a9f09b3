#include "lumen/account/StoredLogin.h"

#include "lumen/client/LumenSession.h"

namespace
{
constexpr auto separator = "|";

// Older files end after the identity or any later field.
enum Field
{
    token,
    accountIdentity,
    productVersion,
    loginUserName,
    accountOnly
};
} // namespace

void StoredLogin::restoreSessions (const CipheredFile& file)
{
    const auto text = file.read();

    if (! juce::CharPointer_UTF8::isValidString (text.c_str(), static_cast<int> (text.size())))
        return;

    const auto fields = juce::StringArray::fromTokens (juce::String::fromUTF8 (text.c_str()), separator, {});

    if (fields.size() <= accountIdentity)
        return;

    LumenSession::getAccountSession().storeToken (fields[token], fields[accountIdentity], fields[loginUserName]);

    if (fields.size() > productVersion)
        LumenSession::getAccountSession().setProductVersion (fields[productVersion]);

    if (fields.size() > accountOnly && ! fields[accountOnly].equalsIgnoreCase ("true"))
        LumenSession::getUserSession().storeToken (fields[token], fields[accountIdentity], fields[loginUserName]);
}

void StoredLogin::saveSessions (const CipheredFile& file)
{
    const auto account = LumenSession::getAccountSession().getState();

    if (! account.isComplete())
        return file.remove();

    const auto isNamedUser = account.loginUserName.isNotEmpty()
                             && account.loginUserName == LumenSession::getUserSession().getState().loginUserName;

    const juce::StringArray fields (account.token, account.accountIdentity, account.productVersion,
                                    account.loginUserName, isNamedUser ? "false" : "true");

    file.write (fields.joinIntoString (separator).toStdString());
}
