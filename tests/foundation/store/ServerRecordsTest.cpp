/*
 * Checks the record types filled from server replies against the JSON they are read from. For each
 * type, expectFullReplyRoundTrips proves the mapping between keys and members with a complete
 * reply, and expectReads tries incomplete, null, mistyped and surplus entries. Both go through
 * JsonRecord::read and JsonRecord::write, so a key added to a record needs a place in the full
 * reply and in its expected record. The last test covers reading from a JSON null.
 */
#include "foundation/store/BaseAPPInfomation.h"
#include "foundation/store/BaseLoginInfo.h"
#include "foundation/store/BaseUserInfomation.h"
#include "foundation/store/GameGetModelInfomation.h"
#include "foundation/store/JOVGameOpenAdvModel.h"
#include "foundation/store/JOVUserProtocolModel.h"
#include "foundation/store/ReceiveAddressModel.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

// An aggregate, so a case can be written as nested braces with designated initializers for the
// expected record. Callers name Record explicitly, because it cannot be deduced from such braces.
template<typename Record>
struct RecordCase {
    const char* name;
    const char* input;
    Record expected;
};

// Each case is read; a full reply must also write back exactly as it came.
template<typename Record>
void expectReads(std::initializer_list<RecordCase<Record>> cases)
{
    for (const auto& [name, input, expected] : cases) {
        SCOPED_TRACE(name);
        const auto parsed = json::parse(input);
        const auto record = JsonRecord::read<Record>(parsed);
        // Both sides are printed as JSON, where an absent field is simply missing and an empty one
        // shows as "".
        EXPECT_TRUE(record == expected) << "read as " << JsonRecord::write(record).dump()
                                        << "\nexpected " << JsonRecord::write(expected).dump();
        // Compares records, not JSON, because the written form may differ from the input:
        // {"user_id": 42} is written back as "42", and null or unknown entries are not written at
        // all.
        EXPECT_TRUE(JsonRecord::read<Record>(JsonRecord::write(record)) == record);
    }
}

// A reply whose every value is its own key: reading it shows each field is named as its key.
template<typename Record>
void expectFullReplyRoundTrips(const char* input, const Record& expected)
{
    const auto parsed = json::parse(input);
    const auto record = JsonRecord::read<Record>(parsed);
    // Catches two keys wired to each other's members: if token and user_id were swapped, writing
    // would swap them back, but here token would hold "user_id".
    EXPECT_TRUE(record == expected) << "read as " << JsonRecord::write(record).dump();
    // Catches an entry of the reply that has no field: reading ignores it, so the check above
    // could still pass, but it would be missing from the written object. The order of keys does
    // not matter in this comparison.
    EXPECT_EQ(JsonRecord::write(record), parsed);
}

} // namespace

TEST(ServerRecordsTest, LoginRecordFieldsAreNamedAsTheirKeys)
{
    // Designated initializers must follow the order in which the members are declared, here and in
    // every expected record below; a member left out stays absent.
    expectFullReplyRoundTrips<BaseLoginInfo>(
        R"({"account": "account", "password": "password", "balance": "balance", "head_img": "head_img",
            "nickname": "nickname", "token": "token", "user_id": "user_id", "is_register": "is_register"})",
        { .account = "account", .password = "password", .balance = "balance", .head_img = "head_img",
            .nickname = "nickname", .token = "token", .user_id = "user_id", .is_register = "is_register" });
}

TEST(ServerRecordsTest, LoginRecordReadsDefensively)
{
    // Numbers and booleans are taken as text, so 10.25 becomes "10.25" and true becomes "1",
    // whereas an object or array in a text field leaves it absent. Keys are matched with their
    // case: ACCOUNT neither fills nor overwrites account.
    expectReads<BaseLoginInfo>({
        { "partial", R"({"token": "t1", "user_id": "42"})", { .token = "t1", .user_id = "42" } },
        { "numbers and booleans", R"({"user_id": 42, "balance": 10.25, "is_register": true})",
            { .balance = "10.25", .user_id = "42", .is_register = "1" } },
        { "null", R"({"token": null, "account": null})", {} },
        { "wrong types", R"({"token": {"value": "t"}, "account": ["a"]})", {} },
        { "extra fields", R"({"account": "a", "session": "s", "ACCOUNT": "b"})", { .account = "a" } },
        { "empty texts stay present", R"({"token": ""})", { .token = "" } },
    });
}

TEST(ServerRecordsTest, UserRecordFieldsAreNamedAsTheirKeysExceptTheAddress)
{
    // receive_address is the only entry here whose member has another name, addressModel, and the
    // only one that holds a record instead of a text. Its inner keys are again the same as their
    // members.
    expectFullReplyRoundTrips<BaseUserInfomation>(
        R"({"account": "account", "balance": "balance", "bind_balance": "bind_balance", "point": "point",
            "email": "email", "head_img": "head_img", "idcard": "idcard", "nickname": "nickname",
            "phone": "phone", "real_name": "real_name", "tip_count": "tip_count", "user_id": "user_id",
            "vip_level": "vip_level", "vip_status": "vip_status", "qq": "qq", "end_time": "end_time",
            "mcard_name": "mcard_name", "member_days": "member_days", "member_status": "member_status",
            "is_unsubscribe": "is_unsubscribe",
            "receive_address": {"address_name": "address_name", "address_phone": "address_phone",
                                "consignee_address": "consignee_address", "address_detail": "address_detail"}})",
        { .account = "account", .balance = "balance", .bind_balance = "bind_balance", .point = "point",
            .email = "email", .head_img = "head_img", .idcard = "idcard", .nickname = "nickname",
            .phone = "phone", .real_name = "real_name", .tip_count = "tip_count", .user_id = "user_id",
            .vip_level = "vip_level", .vip_status = "vip_status", .qq = "qq", .end_time = "end_time",
            .mcard_name = "mcard_name", .member_days = "member_days", .member_status = "member_status",
            .is_unsubscribe = "is_unsubscribe",
            .addressModel = ReceiveAddressModel { .address_name = "address_name", .address_phone = "address_phone",
                .consignee_address = "consignee_address", .address_detail = "address_detail" } });
}

TEST(ServerRecordsTest, UserRecordReadsDefensively)
{
    // The phone number 13800138000 is above the 32-bit limit of 4294967295 and must keep every
    // digit. For the address, only an object makes a record: null, a text or a list leaves it
    // absent, even when the list contains a proper address. An object with nothing but the unknown
    // key zip still gives a present address with every field absent, which is not equal to having
    // none.
    expectReads<BaseUserInfomation>({
        { "numbers become their decimal text", R"({"balance": 128.5, "point": 2400, "tip_count": 3, "bind_balance": 36.0})",
            { .balance = "128.5", .bind_balance = "36", .point = "2400", .tip_count = "3" } },
        { "an address object", R"({"receive_address": {"address_name": "Li", "address_phone": 13800138000}})",
            { .addressModel = ReceiveAddressModel { .address_name = "Li", .address_phone = "13800138000" } } },
        { "a null address is no address", R"({"nickname": "n", "receive_address": null})", { .nickname = "n" } },
        { "an address of the wrong kind is no address", R"({"receive_address": "Beijing"})", {} },
        { "an address list is no address", R"({"receive_address": [{"address_name": "Li"}]})", {} },
        { "extra fields, also inside the address", R"({"vip_level": "2", "level": "3", "receive_address": {"zip": "1"}})",
            { .vip_level = "2", .addressModel = ReceiveAddressModel {} } },
        { "the member name is not a key", R"({"addressModel": {"address_name": "Li"}})", {} },
    });
}

TEST(ServerRecordsTest, AppInformationFieldsAreNamedAsTheirKeys)
{
    // Several keys are close to one another, such as qq, qq_group and qq_group_key, or version,
    // ios_version and version_name. Since each value repeats its own key, a mix-up among them
    // shows in the failure message.
    expectFullReplyRoundTrips<BaseAPPInfomation>(
        R"({"app_name": "app_name", "app_login_logo": "app_login_logo", "app_copyright": "app_copyright",
            "app_copyright_en": "app_copyright_en", "ios_version": "ios_version",
            "ios_app_download": "ios_app_download", "remark": "remark", "qq": "qq",
            "app_kzkf_switch": "app_kzkf_switch", "app_kzkf_url": "app_kzkf_url",
            "yidun_login_switch": "yidun_login_switch", "yidun_business_id": "yidun_business_id",
            "about_icon": "about_icon", "app_backgroup": "app_backgroup", "guide_1": "guide_1",
            "guide_2": "guide_2", "guide_3": "guide_3", "icon": "icon", "network": "network",
            "qq_group": "qq_group", "qq_group_key": "qq_group_key", "version": "version",
            "version_name": "version_name"})",
        { .app_name = "app_name", .app_login_logo = "app_login_logo", .app_copyright = "app_copyright",
            .app_copyright_en = "app_copyright_en", .ios_version = "ios_version",
            .ios_app_download = "ios_app_download", .remark = "remark", .qq = "qq",
            .app_kzkf_switch = "app_kzkf_switch", .app_kzkf_url = "app_kzkf_url",
            .yidun_login_switch = "yidun_login_switch", .yidun_business_id = "yidun_business_id",
            .about_icon = "about_icon", .app_backgroup = "app_backgroup", .guide_1 = "guide_1",
            .guide_2 = "guide_2", .guide_3 = "guide_3", .icon = "icon", .network = "network",
            .qq_group = "qq_group", .qq_group_key = "qq_group_key", .version = "version",
            .version_name = "version_name" });
}

TEST(ServerRecordsTest, AppInformationReadsDefensively)
{
    // A version sent as a number only keeps what the number holds: 2.1 gives "2.1", and 2.10 would
    // give the same text, so trailing zeros survive only in a quoted version. In the numbers case
    // the expected members follow their declaration order, not the order of the entries in the
    // reply. The empty remark stays present, unlike the null app_name, which is absent.
    expectReads<BaseAPPInfomation>({
        { "partial", R"({"ios_version": "2.0.1", "remark": ""})", { .ios_version = "2.0.1", .remark = "" } },
        { "numbers", R"({"qq": 800123456, "version": 2.1, "app_kzkf_switch": 1})",
            { .qq = "800123456", .app_kzkf_switch = "1", .version = "2.1" } },
        { "null", R"({"app_name": null, "yidun_business_id": null})", {} },
        { "wrong types", R"({"app_name": {"zh": "盒子"}, "guide_1": ["a.png"]})", {} },
        { "extra fields", R"({"app_name": "盒子", "android_version": "3"})", { .app_name = "盒子" } },
    });
}

TEST(ServerRecordsTest, SwitchRecordFieldsAreNamedAsTheirKeys)
{
    // All the switches are texts, so this reply can carry their names as values; the cases in the
    // next test use the numeric and boolean forms.
    expectFullReplyRoundTrips<GameGetModelInfomation>(
        R"({"model": "model", "category_show": "category_show", "discount_show": "discount_show",
            "server_show": "server_show", "rank_show": "rank_show", "trade_show": "trade_show",
            "video_show": "video_show", "zhuanjin": "zhuanjin", "real_register": "real_register",
            "mcard_status": "mcard_status", "vip_status": "vip_status", "discount_entry": "discount_entry",
            "forced_update": "forced_update"})",
        { .model = "model", .category_show = "category_show", .discount_show = "discount_show",
            .server_show = "server_show", .rank_show = "rank_show", .trade_show = "trade_show",
            .video_show = "video_show", .zhuanjin = "zhuanjin", .real_register = "real_register",
            .mcard_status = "mcard_status", .vip_status = "vip_status", .discount_entry = "discount_entry",
            .forced_update = "forced_update" });
}

TEST(ServerRecordsTest, SwitchRecordReadsDefensively)
{
    // Zero and false both become "0", which is present and so differs from a switch the reply did
    // not mention. Code that needs to know whether a switch was sent can rely on that; code that
    // compares with "1" treats both as off. An entry without a field, such as default_show_sy_h5,
    // is dropped and would not reappear on writing.
    expectReads<GameGetModelInfomation>({
        { "a reply without trade_show leaves it off", R"({"model": "3", "video_show": "1"})",
            { .model = "3", .video_show = "1" } },
        { "numeric switches", R"({"model": 3, "trade_show": 1, "zhuanjin": 0, "forced_update": false})",
            { .model = "3", .trade_show = "1", .zhuanjin = "0", .forced_update = "0" } },
        { "null", R"({"rank_show": null})", {} },
        { "wrong types", R"({"rank_show": [1], "server_show": {"on": 1}})", {} },
        { "the launch's own entry has no field", R"({"model": "3", "default_show_sy_h5": "2"})", { .model = "3" } },
    });
    const auto switches = JsonRecord::read<GameGetModelInfomation>(json::parse(R"({"video_show": "1"})"));
    // Absent is unequal to every text, so comparing with "1" is enough to treat a missing switch
    // as off, with no check for presence first.
    EXPECT_NE(switches.trade_show, "1");
    EXPECT_EQ(switches.video_show, "1");
}

TEST(ServerRecordsTest, AgreementRecordReads)
{
    // The agreement and the privacy entries are four separate texts in one flat record, so each of
    // the two titles must land beside its own address.
    expectFullReplyRoundTrips<JOVUserProtocolModel>(
        R"({"post_title": "post_title", "url": "url", "privacy_title": "privacy_title", "privacy_url": "privacy_url"})",
        { .post_title = "post_title", .url = "url", .privacy_title = "privacy_title", .privacy_url = "privacy_url" });
    // Every field is decided on its own: in the second case the null url and the object in
    // privacy_url are absent, while the number in privacy_title between them is still read as "1".
    expectReads<JOVUserProtocolModel>({
        { "partial", R"({"post_title": "用户协议"})", { .post_title = "用户协议" } },
        { "null and wrong types", R"({"url": null, "privacy_url": {"href": "x"}, "privacy_title": 1})",
            { .privacy_title = "1" } },
        { "extra fields", R"({"url": "https://a.example/p", "content": "..."})", { .url = "https://a.example/p" } },
    });
}

TEST(ServerRecordsTest, LaunchAdvertRecordReads)
{
    // The key data holds a plain text here, not a nested object as the name might suggest; the
    // mistyped case below shows that an object in its place is dropped.
    expectFullReplyRoundTrips<JOVGameOpenAdvModel>(
        R"({"data": "data", "type": "type", "url": "url", "title": "title", "game_id": "game_id",
            "target": "target", "icon": "icon"})",
        { .data = "data", .type = "type", .url = "url", .title = "title", .game_id = "game_id",
            .target = "target", .icon = "icon" });
    // A null data does not empty the whole record: type is still read as "0" and only data is
    // absent. A caller therefore has to look at data itself, since comparing with a default record
    // would not reveal the missing image. The numbers 1 and 301 become "1" and "301", so type and
    // game_id compare as texts whichever way they were sent.
    expectReads<JOVGameOpenAdvModel>({
        { "a game advert with numbers", R"({"data": "a.png", "type": 1, "game_id": 301})",
            { .data = "a.png", .type = "1", .game_id = "301" } },
        { "null image is no advert", R"({"data": null, "type": "0"})", { .type = "0" } },
        { "wrong types", R"({"data": {"src": "a.png"}, "url": ["u"]})", {} },
        { "extra fields", R"({"title": "t", "duration": 3})", { .title = "t" } },
    });
}

TEST(ServerRecordsTest, AddressRecordReads)
{
    // The same type is nested in the user record under receive_address, so a changed key here also
    // needs changing in the full user reply above.
    expectFullReplyRoundTrips<ReceiveAddressModel>(
        R"({"address_name": "address_name", "address_phone": "address_phone",
            "consignee_address": "consignee_address", "address_detail": "address_detail"})",
        { .address_name = "address_name", .address_phone = "address_phone",
            .consignee_address = "consignee_address", .address_detail = "address_detail" });
    // Read directly, mistyped fields give a default record, just as they would inside a user
    // record; whether an address exists at all is known only to the record that holds it.
    expectReads<ReceiveAddressModel>({
        { "partial with a numeric phone", R"({"address_phone": 13800138000})", { .address_phone = "13800138000" } },
        { "null and wrong types", R"({"address_name": null, "address_detail": {"line": 1}})", {} },
        { "extra fields", R"({"address_name": "Li", "zip": "100000"})", { .address_name = "Li" } },
    });
}

TEST(ServerRecordsTest, ARecordBuiltFromNothingHasEveryFieldEmpty)
{
    // nullptr becomes a JSON null, which is not an object, so each type must come back equal to
    // its default-constructed value instead of throwing. A new record type needs its own line
    // here.
    EXPECT_TRUE(JsonRecord::read<BaseLoginInfo>(nullptr) == BaseLoginInfo {});
    EXPECT_TRUE(JsonRecord::read<BaseUserInfomation>(nullptr) == BaseUserInfomation {});
    EXPECT_TRUE(JsonRecord::read<BaseAPPInfomation>(nullptr) == BaseAPPInfomation {});
    EXPECT_TRUE(JsonRecord::read<GameGetModelInfomation>(nullptr) == GameGetModelInfomation {});
    EXPECT_TRUE(JsonRecord::read<JOVUserProtocolModel>(nullptr) == JOVUserProtocolModel {});
    EXPECT_TRUE(JsonRecord::read<JOVGameOpenAdvModel>(nullptr) == JOVGameOpenAdvModel {});
    // The address is absent in a default user record, yet reaching through it gives an empty name
    // instead of a null access. The temporary record lives until the end of the full expression,
    // so the text is still valid while it is compared.
    EXPECT_EQ(BaseUserInfomation {}.addressModel->address_name.str(), "");
}
