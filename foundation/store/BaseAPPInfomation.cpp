#include "foundation/store/BaseAPPInfomation.h"

const RecordFields<BaseAPPInfomation>& BaseAPPInfomation::jsonFields()
{
    using R = BaseAPPInfomation;
    static const RecordFields<R> fields {
        { "app_name", &R::app_name },
        { "app_login_logo", &R::app_login_logo },
        { "app_copyright", &R::app_copyright },
        { "app_copyright_en", &R::app_copyright_en },
        { "ios_version", &R::ios_version },
        { "ios_app_download", &R::ios_app_download },
        { "remark", &R::remark },
        { "qq", &R::qq },
        { "app_kzkf_switch", &R::app_kzkf_switch },
        { "app_kzkf_url", &R::app_kzkf_url },
        { "yidun_login_switch", &R::yidun_login_switch },
        { "yidun_business_id", &R::yidun_business_id },
        { "about_icon", &R::about_icon },
        { "app_backgroup", &R::app_backgroup },
        { "guide_1", &R::guide_1 },
        { "guide_2", &R::guide_2 },
        { "guide_3", &R::guide_3 },
        { "icon", &R::icon },
        { "network", &R::network },
        { "qq_group", &R::qq_group },
        { "qq_group_key", &R::qq_group_key },
        { "version", &R::version },
        { "version_name", &R::version_name },
    };
    return fields;
}
